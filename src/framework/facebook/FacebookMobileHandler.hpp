#pragma once

#include "framework/facebook/FacebookBaseHandler.hpp"
#include "platform/webview/WebView.hpp"

namespace framework::facebook {

/**
 * The handler on "android", "ios" and "ipad": logs in through `FacebookMobileTweak` with the login page
 * in a web view over the whole stage, posts to the feed, opens the request dialogs in a web view,
 * and logs out with a hidden web view that submits the site's logout form while the facade ends the
 * token. While it is busy, the device's back key (Escape on a desktop keyboard) closes its web view.
 *
 * Its login web view is taken off and disposed at every end of a login; every dialog ends with
 * `sigReady` and the response signal of `FacebookSignals`; a request while not logged in is reported
 * on `sigError` (and starts a login) instead of being lost.
 */
class FacebookMobileHandler final : public FacebookBaseHandler {
 public:
  explicit FacebookMobileHandler(platform::display::DisplayObject& view,
                                 std::optional<platform::display::Rectangle> canvas = std::nullopt);
  ~FacebookMobileHandler() override;

  void init() override;
  void login(bool flag = true) override;
  void shareLink(const std::optional<FacebookLinkData>& link = std::nullopt) override;
  void getFriends() override;
  void invite(FacebookCallback callback) override;
  void poke(const std::string& friendId, FacebookCallback callback) override;
  void gift(const std::string& friendId, FacebookCallback callback) override;
  void logout() override;
  void close() override;

  bool relogin() const { return _relogin; }

  /** The web view's rectangle for the login and the dialogs: the whole stage. */
  platform::display::Rectangle getFBViewRect() const;

 private:
  enum class Dialog { Invite, Poke, Gift };

  void onStart(const nlohmann::json& session, const nlohmann::json& failure);
  void onFacebookLogin(const nlohmann::json& session, const nlohmann::json& failure);
  void openDialog(Dialog kind, const nlohmann::json& parameters, FacebookCallback callback);
  void closeWebView() override;
  void onFacebookLogout();
  void attachBackKey();
  void detachBackKey();
  void onKey(platform::display::Event& event);
  platform::webview::WebViewPtr dialogView();

  bool _relogin = false;
  bool _loginOpen = false;
  platform::display::Stage* _keyStage = nullptr;
  platform::signals::ListenerId _keyListener = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace framework::facebook
