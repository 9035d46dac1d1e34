/*
 * Carries login, posting, the friends request and logout to the SDK's desktop facade and reports
 * the outcomes on the base's signals. `init` either takes over a session the facade already has or
 * goes on to `login`, whose result ends in `onLogin`. The facade's callbacks may arrive after this
 * handler is gone, so each holds a weak pointer to `_alive` and returns once that has expired,
 * before touching any member.
 */
#include "framework/facebook/FacebookDesktopHandler.hpp"

#include "framework/config/ConfigData.hpp"
#include "platform/social/DesktopFacade.hpp"

namespace framework::facebook {

using nlohmann::json;
using platform::social::DesktopFacade;
using platform::social::SocialSdk;

namespace {

std::string setting(const char* name) { return config::ConfigData::me().getValue(name).text(); }

}  // namespace

FacebookDesktopHandler::FacebookDesktopHandler(platform::display::DisplayObject& view,
                                               std::optional<platform::display::Rectangle> canvas)
    : FacebookBaseHandler(view, canvas) {}

FacebookDesktopHandler::~FacebookDesktopHandler() {
  *_alive = false;
  dropWebView();
}

void FacebookDesktopHandler::init() {
  _sigBusy.dispatch();
  DesktopFacade::me().init(setting("fbAppID"),
                           [this, alive = std::weak_ptr<bool>(_alive)](const auto& session, const json&) {
                             if (alive.expired()) return;
                             // No session yet, so the player is asked to log in; the signal then
                             // comes from `onLogin`.
                             if (!session) return login();
                             _loggedIn = true;
                             _sigLogin.dispatch(sessionOf(*session));
                           });
}

void FacebookDesktopHandler::login(bool) {
  if (!_webView) {
    // An empty view covers the game while the login runs.
    _webView = SocialSdk::services().makeWebView();
    // A zero scale counts as 1 to avoid dividing by zero. Bounds 800 wide at scale 2 give a view
    // 400 wide.
    const double sx = _view.scaleX() != 0 ? _view.scaleX() : 1, sy = _view.scaleY() != 0 ? _view.scaleY() : 1;
    const auto bounds = _view.getBounds(&_view);
    _webView->setViewPort({0, 0, bounds.width / sx, bounds.height / sy});
    _webView->setStage(stage());
  }
  DesktopFacade::me().login(
      [this, alive = std::weak_ptr<bool>(_alive)](const auto& session, const json& failure) {
        if (!alive.expired()) onLogin(session, failure);
      },
      PERMISSIONS, stage());
}

void FacebookDesktopHandler::onLogin(const std::optional<platform::social::SessionRecord>& session,
                                     const json& failure) {
  // `endLogin` removes the covering view even when it returns false, so a failed login does not
  // leave the game covered.
  if (endLogin(session)) return;
  // The checks must precede the indexing, since `[]` on a const json object requires the key to
  // exist.
  if (failure.is_object() && failure.contains("error") && failure["error"].is_object()) {
    for (const auto& [name, value] : failure["error"].items()) log("login error " + name + ": " + value.dump());
  }
  _sigError.dispatch(errorOf(failure));
  _sigReady.dispatch();
}

void FacebookDesktopHandler::shareLink(const std::optional<FacebookLinkData>& link) {
  // Refused locally, without a request to the facade; the caller learns of it through `sigError`.
  if (!_loggedIn) {
    log("a post while not logged in is not made");
    return _sigError.dispatch(notLoggedIn("a post"));
  }
  DesktopFacade::me().api(
      "me/feed",
      [this, alive = std::weak_ptr<bool>(_alive)](const json& answer, const json& failure) {
        if (alive.expired()) return;
        if (!failure.is_null()) {
          log("post failed: " + failure.dump());
          return _sigError.dispatch(errorOf(failure));
        }
        log("posted " + answer.value("id", ""));
      },
      linkParams(link), "POST");
}

void FacebookDesktopHandler::getFriends() {
  _sigBusy.dispatch();
  // The busy signal is already out, so each path answers it with ready: here at once, below when
  // the request returns, even if it failed.
  if (!_loggedIn) return _sigReady.dispatch();
  DesktopFacade::me().api("/me/friends", [this, alive = std::weak_ptr<bool>(_alive)](const json& answer, const json&) {
    if (alive.expired()) return;
    if (answer.is_object() && answer.contains("data")) log(std::to_string(answer["data"].size()) + " friends");
    _sigReady.dispatch();
  });
}

void FacebookDesktopHandler::logout() {
  _sigBusy.dispatch();
  if (_logoutInProgress) return;
  // Set before the page opens and cleared by `closeWebView`; until then another logout starts
  // neither a second page nor a second facade call.
  _logoutInProgress = true;
  openLogoutPage();
  // Runs alongside the hidden page: `sigLogout` follows the facade's answer, while `_loggedIn` is
  // cleared when the page closes, so the two may come in either order.
  DesktopFacade::me().logout(
      [this, alive = std::weak_ptr<bool>(_alive)](bool) {
        if (alive.expired()) return;
        log("logged out");
        _sigLogout.dispatch();
      },
      setting("app_url"));
}

// Reached when the logout page is done or fails to load. A login's end calls `dropWebView`
// directly instead, which is why it does not clear `_loggedIn`.
void FacebookDesktopHandler::closeWebView() {
  FacebookBaseHandler::closeWebView();
  _loggedIn = false;
}

}  // namespace framework::facebook
