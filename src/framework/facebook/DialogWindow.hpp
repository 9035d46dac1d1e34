#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/social/SocialSdk.hpp"
#include "platform/webview/WebView.hpp"

namespace framework::facebook {

/**
 * One of the social network's web dialogs in a web view it is given: it loads the dialog's address and
 * watches where the view goes. Back at the login-fail address it reports (none, `error_reason`); back
 * at the login-success address (plain or secure) it reports (every variable of the address, none). A
 * page that fails to load reports (none, why). Either way it then takes the view off the stage (the
 * view is not disposed; the next dialog may use it) and forgets it. `abandon` ends it with a report.
 */
class DialogWindow {
 public:
  using Callback = std::function<void(const nlohmann::json& result, const nlohmann::json& failure)>;

  explicit DialogWindow(Callback callback, platform::social::SocialAddresses addresses)
      : callback(std::move(callback)), _addresses(std::move(addresses)) {}
  ~DialogWindow() { stopListening(); }
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  /** Receives (result, failure); the facade clears it after the first report. */
  Callback callback;

  void open(const std::string& method, const std::string& appId, platform::webview::WebViewPtr view,
            const nlohmann::json& parameters);
  /**
   * The dialog's address: every parameter that is not null, then `app_id`, `redirect_uri` (the
   * login-success address) and `display` ("touch"), these three replacing parameters of the same names.
   */
  std::string formatData(const std::string& method, const std::string& appId, const nlohmann::json& parameters) const;
  /** The check on every load and change of address. */
  void handleLocationChange();
  /** The player left the dialog: it reports (none, "abandoned") and lets the view go. */
  void abandon();
  bool isOpen() const { return static_cast<bool>(_view); }

 private:
  void finish(const nlohmann::json& result, const nlohmann::json& failure);
  void stopListening();

  platform::social::SocialAddresses _addresses;
  platform::webview::WebViewPtr _view;
  platform::signals::ListenerId _complete = 0, _change = 0, _error = 0;
};

}  // namespace framework::facebook
