#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/facebook/IFacebook.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/social/SocialSdk.hpp"
#include "platform/webview/WebView.hpp"

namespace framework::facebook {

/**
 * The common base of the social-network handlers: the five signals every handler reports on, the
 * logged-in and logout-in-progress flags, and what the three handlers share (the permissions, the
 * feed post's fields, reading the SDK's session and failures). The handlers that show the social
 * network's pages themselves (desktop and mobile) keep their web view here and share the end of a
 * login and the hidden logout page.
 */
class FacebookBaseHandler : public IFacebook {
 public:
  static constexpr const char* PERMISSIONS = "publish_stream,read_friendlists,friends_online_presence";

  /** `view`: the display container on whose stage the handler's web views and key listener go. */
  explicit FacebookBaseHandler(platform::display::DisplayObject& view,
                               std::optional<platform::display::Rectangle> canvas = std::nullopt)
      : _view(view), _canvas(canvas) {}

  platform::signals::Signal<const FacebookSession&>& sigLogin() override { return _sigLogin; }
  platform::signals::Signal<>& sigBusy() override { return _sigBusy; }
  platform::signals::Signal<>& sigReady() override { return _sigReady; }
  platform::signals::Signal<const FacebookError&>& sigError() override { return _sigError; }
  platform::signals::Signal<>& sigLogout() override { return _sigLogout; }

  bool loggedIn() const { return _loggedIn; }
  const platform::webview::WebViewPtr& webView() const { return _webView; }
  bool logoutInProgress() const { return _logoutInProgress; }

  /** The three permissions, in order. */
  static std::vector<std::string> permissions() {
    return {"publish_stream", "read_friendlists", "friends_online_presence"};
  }
  /** The SDK's session as the handlers report it (the profile read from the "/me" record). */
  static FacebookSession sessionOf(const platform::social::SessionRecord& record);
  /** A failure as the SDK reports it; a record without `error` (a cancelled login) has no type nor message. */
  static FacebookError errorOf(const nlohmann::json& failure);
  /** The six fields of a feed post, under their names. */
  static nlohmann::json linkParams(const std::optional<FacebookLinkData>& link);
  /** The failure a request of a player who is not logged in reports. */
  static FacebookError notLoggedIn(const std::string& what);

 protected:
  static void log(const std::string& line);
  platform::display::Stage* stage() const { return _view.stage(); }

  /**
   * A login ended: its web view is taken off and disposed; with a session the player counts as logged
   * in and `sigLogin` reports it. False when there is none.
   */
  bool endLogin(const std::optional<platform::social::SessionRecord>& session);
  /**
   * Shows the site's logout page in a hidden web view (a pixel off the stage's edge, never a window at
   * the corner) and submits its logout form; `closeWebView` once the form is sent or the page fails.
   */
  void openLogoutPage();
  /** The logout page is done with. */
  virtual void closeWebView();
  /** Takes the web view off the stage and disposes of it. */
  void dropWebView();

  platform::display::DisplayObject& _view;
  std::optional<platform::display::Rectangle> _canvas;
  bool _loggedIn = false;
  bool _logoutInProgress = false;
  platform::webview::WebViewPtr _webView;
  platform::signals::ListenerId _loadListener = 0, _loadErrorListener = 0;

  platform::signals::Signal<const FacebookSession&> _sigLogin;
  platform::signals::Signal<> _sigBusy;
  platform::signals::Signal<> _sigReady;
  platform::signals::Signal<const FacebookError&> _sigError;
  platform::signals::Signal<> _sigLogout;
};

}  // namespace framework::facebook
