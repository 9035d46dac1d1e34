/*
 * Turns the handler's calls into browser bridge requests and the bridge's answers into the
 * handler's signals. `init` either finds the player connected already, or subscribes to the page's
 * session events and starts a login whose result arrives through them. `_loggedIn` is set on each
 * of those paths, cleared when a logout completes, and checked before a post, a friends request or
 * a dialog. Bridge answers may come after the handler is gone, so request callbacks that use it
 * hold a weak pointer to `_alive` and return once that has expired.
 */
#include "framework/facebook/FacebookWebHandler.hpp"

#include "framework/config/ConfigData.hpp"
#include "framework/facebook/FacebookSignals.hpp"
#include "framework/language/LangParser.hpp"
#include "platform/social/BrowserBridge.hpp"

namespace framework::facebook {

using nlohmann::json;
using platform::social::BrowserBridge;
using platform::social::SessionRecord;

namespace {

std::string setting(const char* name) { return config::ConfigData::me().getValue(name).text(); }
std::string text(const char* key) { return language::LangParser::me().getString(key); }

}  // namespace

FacebookWebHandler::FacebookWebHandler(platform::display::DisplayObject& view,
                                       std::optional<platform::display::Rectangle> canvas)
    : FacebookBaseHandler(view, canvas) {}

FacebookWebHandler::~FacebookWebHandler() {
  *_alive = false;
  // The page listeners capture a bare `this`, so they must be removed before the handler goes. An
  // id of 0 means `init` never subscribed, which is the case when the player was connected from
  // the start.
  auto& bridge = BrowserBridge::me();
  if (_sessionChange) bridge.sessionChange.remove(_sessionChange);
  if (_authChange) bridge.authResponseChange.remove(_authChange);
}

void FacebookWebHandler::init() {
  _sigBusy.dispatch();
  BrowserBridge::me().init(setting("fbAppID"), [this, alive = std::weak_ptr<bool>(_alive)](const auto& auth) {
    if (alive.expired()) return;
    // A session found here ends the start: no page events are subscribed and no login is begun.
    if (auth) {
      _loggedIn = true;
      log("the page's player " + auth->uid + " is connected");
      return _sigLogin.dispatch(sessionOf(*auth));
    }
    // Subscribed once, however often the player starts again.
    if (!_subscribed) {
      _subscribed = true;
      // Both subscriptions must stand before `login()` runs, because its own callback is empty and
      // the result reaches the handler through these events alone.
      _sessionChange = BrowserBridge::me().sessionChange.add([this](const auto& a, const json& f) { onLogin(a, f); });
      _authChange =
          BrowserBridge::me().authResponseChange.add([this](const auto& a, const json& f) { onAuthResponse(a, f); });
    }
    login();
  });
}

void FacebookWebHandler::login(bool) {
  // The page's session change delivers the result.
  BrowserBridge::me().login([](const auto&, const json&) {}, PERMISSIONS, stage());
}

void FacebookWebHandler::onLogin(const std::optional<SessionRecord>& auth, const json& failure) {
  if (auth) {
    _loggedIn = true;
    return _sigLogin.dispatch(sessionOf(*auth));
  }
  // The error goes out before `sigReady`, so a listener knows of the failure by the time the
  // handler reports itself idle.
  _sigError.dispatch(errorOf(failure));
  _sigReady.dispatch();
}

void FacebookWebHandler::onAuthResponse(const std::optional<SessionRecord>& auth, const json& failure) {
  if (auth) {
    // A page that hands over a session has signed the player in.
    _loggedIn = true;
    return _sigLogin.dispatch(sessionOf(*auth));
  }
  _sigError.dispatch(errorOf(failure));
  _sigReady.dispatch();
}

void FacebookWebHandler::shareLink(const std::optional<FacebookLinkData>& link) {
  // A refused post makes no request and raises `sigError` alone, since no `sigBusy` was sent that
  // would need a matching `sigReady`.
  if (!_loggedIn) {
    log("a post while not logged in is not made");
    return _sigError.dispatch(notLoggedIn("a post"));
  }
  BrowserBridge::me().api(
      "/me/feed",
      [this, alive = std::weak_ptr<bool>(_alive)](const json& answer, const json& failure) {
        if (alive.expired()) return;
        if (!failure.is_null()) return _sigError.dispatch(errorOf(failure));
        log("posted " + answer.value("id", ""));
      },
      linkParams(link), "POST");
}

void FacebookWebHandler::getFriends() {
  _sigBusy.dispatch();
  // Without a login the busy state just raised is released at once, so a caller that locked its
  // screen is not left waiting.
  if (!_loggedIn) return _sigReady.dispatch();
  // The answer is only counted for the log. A failed request also ends in `sigReady`, without
  // `sigError`.
  BrowserBridge::me().api("/me/friends", [this, alive = std::weak_ptr<bool>(_alive)](const json& answer, const json&) {
    if (alive.expired()) return;
    if (answer.is_object() && answer.contains("data")) log(std::to_string(answer["data"].size()) + " friends");
    _sigReady.dispatch();
  });
}

// `invite`, `poke` and `gift` differ only in the parameters they hand to `openDialog`. Here the
// filter limits the choice to friends who do not use the application yet.
void FacebookWebHandler::invite(FacebookCallback) {
  openDialog({{"title", text("FB_INVITE_FRIENDS_TITLE")},
              {"message", text("FB_INVITE_FRIENDS_MESSAGE")},
              {"filters", json::array({"app_non_users"})}});
}

void FacebookWebHandler::poke(const std::string& friendId, FacebookCallback) {
  openDialog({{"title", text("FB_POKE_TITLE")}, {"message", text("FB_POKE_MESSAGE")}, {"to", friendId}});
}

void FacebookWebHandler::gift(const std::string&, FacebookCallback) {
  openDialog({{"title", text("FB_SEND_GIFTS_TITLE")}, {"message", text("FB_SEND_GIFTS_MESSAGE")}});
}

void FacebookWebHandler::openDialog(const json& parameters) {
  _sigBusy.dispatch();
  // Even when no dialog opens, `inviteResponse` and `sigReady` follow the error, so a view waiting
  // for the dialog to close carries on as usual.
  if (!_loggedIn) {
    log("a request dialog while not logged in is not opened");
    _sigError.dispatch(notLoggedIn("a request"));
    FacebookSignals::me().inviteResponse.dispatch();
    return _sigReady.dispatch();
  }
  // The caller's parameters are const, so the display mode is added to a copy.
  json withDisplay = parameters;
  withDisplay["display"] = "iframe";
  BrowserBridge::me().ui("apprequests", withDisplay, stage(),
                         [this, alive = std::weak_ptr<bool>(_alive)](const json& result) {
                           if (!alive.expired()) onFacebookInvite(result);
                         });
}

void FacebookWebHandler::onFacebookInvite(const json& result) {
  FacebookSignals::me().inviteResponse.dispatch();
  if (result.is_null()) {
    log("the request dialog was closed without sending");
  } else {
    // A result without a `to` list counts as zero friends; one with three ids logs "request sent
    // to 3 friends".
    log("request sent to " + std::to_string(result.value("to", json::array()).size()) + " friends");
  }
  _sigReady.dispatch();
}

void FacebookWebHandler::logout() {
  _sigBusy.dispatch();
  // While a logout is pending, a second call sends no further request; the pending answer's
  // `sigLogout` serves both.
  if (_logoutInProgress) return;
  _logoutInProgress = true;
  BrowserBridge::me().logout([this, alive = std::weak_ptr<bool>(_alive)] {
    if (alive.expired()) return;
    // Both flags are cleared before `sigLogout`, so a listener already sees the handler logged out
    // and may start a new logout or login from there.
    _loggedIn = false;
    _logoutInProgress = false;
    _sigLogout.dispatch();
  });
}

}  // namespace framework::facebook
