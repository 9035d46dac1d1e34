#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/signals/Signal.hpp"
#include "platform/social/AddressWatch.hpp"
#include "platform/social/PopupSession.hpp"

namespace platform::social {

/**
 * The SDK's bridge to the social network's script on the hosting page: the page's login and session,
 * Graph requests, request dialogs in the page's frame, and the page's events. One per run. Here the
 * page's part is played by web views over the stage: the login pop-up and the dialog frame.
 */
class BrowserBridge {
 public:
  /** The page's authorisation answer (uid and access token; no user record), or none. */
  using AuthDone = std::function<void(const std::optional<SessionRecord>& auth, const nlohmann::json& failure)>;

  static BrowserBridge& me();

  /** Reports the page's connected player, if any. */
  void init(const std::string& appId, std::function<void(const std::optional<SessionRecord>&)> done);
  void login(AuthDone done, const std::string& permissions, display::Stage* stage);
  void api(const std::string& path, Outcome done, const nlohmann::json& params = nullptr,
           const std::string& method = "GET");
  /**
   * Opens the dialog `method` in the page's frame; `done` gets the variables the network sends back
   * (a record with `request` and `to`), or null when the player closed it or it failed to load.
   */
  void ui(const std::string& method, const nlohmann::json& params, display::Stage* stage,
          std::function<void(const nlohmann::json& result)> done);
  void logout(std::function<void()> done);
  const std::optional<SessionRecord>& authResponse() const { return _auth; }
  /** Forgets the page's session and closes its frames (tests). */
  void reset();
  /** The page hands over a new authorisation answer (or none, with the failure). */
  void updateAuthResponse(const std::optional<SessionRecord>& auth, const nlohmann::json& failure);

  /** The page's "auth.sessionChange": the login result of any login on the page. */
  signals::Signal<const std::optional<SessionRecord>&, const nlohmann::json&> sessionChange;
  /** The bridge's auth-response update. */
  signals::Signal<const std::optional<SessionRecord>&, const nlohmann::json&> authResponseChange;

 private:
  BrowserBridge() = default;

  std::string _appId;
  PopupSession _session;
  std::optional<SessionRecord> _auth;
  webview::WebViewPtr _frame;
  AddressWatch _dialog;
};

}  // namespace platform::social
