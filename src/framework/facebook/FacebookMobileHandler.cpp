/*
 * Turns the game's social requests on phones and tablets into calls of the static
 * `FacebookMobileTweak` facade, and its answers into signals. A start checks the stored token
 * first and falls back to the login page; a login ends in ready, or in a logout followed by an
 * error. Login and dialogs share one web view, `_webView`. The busy signal puts the back-key
 * listener on the stage and the ready signal takes it off, so the two have to be sent in pairs.
 * Callbacks given to the facade hold a weak pointer and do nothing once the handler is gone.
 */
#include "framework/facebook/FacebookMobileHandler.hpp"

#include "framework/config/ConfigData.hpp"
#include "framework/facebook/FacebookMobileTweak.hpp"
#include "framework/facebook/FacebookSignals.hpp"
#include "framework/language/LangParser.hpp"
#include "platform/display/KeyboardEvent.hpp"
#include "platform/store/LocalStore.hpp"

namespace framework::facebook {

using nlohmann::json;
using platform::display::KeyboardEvent;
using platform::social::SocialSdk;

namespace {

std::string setting(const char* name) { return config::ConfigData::me().getValue(name).text(); }
std::string text(const char* key) { return language::LangParser::me().getString(key); }

// Reads back the JSON that `FacebookMobileTweak::sessionJson` writes, so the keys of both must
// match. A session without expiry carries a null `expireDate`, which fails the number test and
// leaves the record's field empty.
platform::social::SessionRecord recordOf(const json& session) {
  platform::social::SessionRecord record{session.value("uid", ""), session.value("user", json()),
                                         session.value("accessToken", ""), std::nullopt};
  if (session.contains("expireDate") && session["expireDate"].is_number())
    record.expireDate = session["expireDate"].get<double>();
  return record;
}

}  // namespace

FacebookMobileHandler::FacebookMobileHandler(platform::display::DisplayObject& view,
                                             std::optional<platform::display::Rectangle> canvas)
    : FacebookBaseHandler(view, canvas) {
  _sigBusy.add(this, &FacebookMobileHandler::attachBackKey);
  _sigReady.add(this, &FacebookMobileHandler::detachBackKey);
}

FacebookMobileHandler::~FacebookMobileHandler() {
  *_alive = false;
  // The key listener holds a bare `this`, unlike the facade callbacks, so it has to leave the
  // stage before the handler is destroyed.
  detachBackKey();
  dropWebView();
}

// Without a stage the rectangle is the default one, so callers need no check of their own.
platform::display::Rectangle FacebookMobileHandler::getFBViewRect() const {
  const auto* s = stage();
  return s ? platform::display::Rectangle{0, 0, static_cast<double>(s->stageWidth()),
                                          static_cast<double>(s->stageHeight())}
           : platform::display::Rectangle{};
}

void FacebookMobileHandler::init() {
  // Busy goes out before the check starts, so the back key already works while the answer is
  // awaited.
  _sigBusy.dispatch();
  FacebookMobileTweak::init(setting("fbAppID"),
                            [this, alive = std::weak_ptr<bool>(_alive)](const json& s, const json& f) {
                              if (!alive.expired()) onStart(s, f);
                            });
}

// The failure is ignored on purpose: whether there was no stored token or the network refused it,
// the next step is the login page.
void FacebookMobileHandler::onStart(const json& session, const json&) {
  if (session.is_null()) return login();
  _loggedIn = true;
  log("signed in as " + session.value("uid", ""));
  _sigLogin.dispatch(sessionOf(recordOf(session)));
}

void FacebookMobileHandler::login(bool) {
  // The earlier view goes first: only one login view is ever on the stage.
  dropWebView();
  _webView = SocialSdk::services().makeWebView();
  _webView->setViewPort(getFBViewRect());
  _webView->setStage(stage());
  // Set before the facade is called: an answer that came during the call would clear the flag, and
  // setting it afterwards would leave it wrongly on.
  _loginOpen = true;
  const auto started = FacebookMobileTweak::login(
      [this, alive = std::weak_ptr<bool>(_alive)](const json& s, const json& f) {
        if (!alive.expired()) onFacebookLogin(s, f);
      },
      stage(), permissions(), _webView, "touch");
  // A login before the facade's `init` returns an error and never calls the callback, so the
  // failure is passed on by hand and ends like any other failed login.
  if (!started) onFacebookLogin(nullptr, platform::social::failureOf(-1, "SDKError", started.error().message));
}

void FacebookMobileHandler::onFacebookLogin(const json& session, const json& failure) {
  _loginOpen = false;
  if (!session.is_null()) log("login of " + session.value("uid", ""));
  // The login view is taken off and disposed at every end of a login.
  if (endLogin(session.is_null() ? std::nullopt : std::optional(recordOf(session)))) return _sigReady.dispatch();
  log("login failed: " + failure.dump());
  // Stays set until `onFacebookLogout` clears it, so `relogin()` is true while the logout after a
  // failed login runs.
  _relogin = true;
  // The facade's logout wipes the stored token at once, so the next `init` does not try it again.
  logout();
  _sigError.dispatch(errorOf(failure));
}

// A post made while not logged in is not kept: the error is reported, a login starts, and the
// caller has to post again. A post sends neither busy nor ready, so it leaves the back key as it
// was.
void FacebookMobileHandler::shareLink(const std::optional<FacebookLinkData>& link) {
  if (!_loggedIn) {
    log("a post while not logged in is not made");
    _sigError.dispatch(notLoggedIn("a post"));
    return init();
  }
  FacebookMobileTweak::api(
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

void FacebookMobileHandler::getFriends() {
  if (!_loggedIn) return init();
  _sigBusy.dispatch();
  // The friends are only counted for the log. A failure, or an answer without a `data` array,
  // still sends ready, or the busy state would never end.
  FacebookMobileTweak::api("/me/friends", [this, alive = std::weak_ptr<bool>(_alive)](const json& answer, const json&) {
    if (alive.expired()) return;
    if (answer.is_object() && answer.contains("data") && answer["data"].is_array())
      log(std::to_string(answer["data"].size()) + " friends");
    _sigReady.dispatch();
  });
}

// Reuses the view of an earlier dialog when there is one. It is put on the stage each time because
// `onKey` and `closeWebView` take it off without disposing of it.
platform::webview::WebViewPtr FacebookMobileHandler::dialogView() {
  if (!_webView) _webView = SocialSdk::services().makeWebView();
  _webView->setViewPort(getFBViewRect());
  _webView->setStage(stage());
  return _webView;
}

// The request carries the sender in `data`: a `username` of "ann" gives "from=ann". The callback
// is handed on, but `openDialog` does not call it for an invite; the end is told by
// `inviteResponse` alone.
void FacebookMobileHandler::invite(FacebookCallback callback) {
  openDialog(Dialog::Invite,
             {{"title", text("FB_INVITE_FRIENDS_TITLE")},
              {"message", text("FB_INVITE_FRIENDS_MESSAGE")},
              {"data", "from=" + setting("username")},
              {"max_recipients", 10},
              {"filters", json::array({"app_non_users"})},
              {"method", "apprequests"}},
             std::move(callback));
}

void FacebookMobileHandler::poke(const std::string& friendId, FacebookCallback callback) {
  // A poke is an ordinary request dialog with its own texts, addressed to one friend.
  openDialog(Dialog::Poke, {{"title", text("FB_POKE_TITLE")}, {"message", text("FB_POKE_MESSAGE")}, {"to", friendId}},
             std::move(callback));
}

void FacebookMobileHandler::gift(const std::string& friendId, FacebookCallback callback) {
  json parameters = {{"title", text("FB_SEND_GIFTS_TITLE")}, {"message", text("FB_SEND_GIFTS_MESSAGE")}};
  // Without a friend (the lobby's button passes none) the request dialog lets the player choose them.
  if (!friendId.empty()) parameters["to"] = friendId;
  openDialog(Dialog::Gift, parameters, std::move(callback));
}

void FacebookMobileHandler::openDialog(Dialog kind, const json& parameters, FacebookCallback callback) {
  auto& hub = FacebookSignals::me();
  // The kind decides which response signal the waiting view hears; the callback below makes the
  // same choice again when the dialog ends.
  auto& response = kind == Dialog::Invite ? hub.inviteResponse
                   : kind == Dialog::Poke ? hub.pokeResponse
                                          : hub.giftResponse;
  if (!_loggedIn) {
    // Reported, and the view that waits for the dialog hears that it ended.
    log("a request dialog while not logged in is not opened");
    _sigError.dispatch(notLoggedIn("a request"));
    response.dispatch();
    return init();
  }
  _sigBusy.dispatch();
  FacebookMobileTweak::dialog(
      "apprequests",
      [this, kind, callback = std::move(callback), alive = std::weak_ptr<bool>(_alive)](const json& result,
                                                                                        const json& failure) {
        if (alive.expired()) return;
        log("request dialog ended: " + (result.is_null() ? "not sent (" + failure.dump() + ")" : result.dump()));
        // Only a sent poke or gift reaches the callback, before the response signal. A cancelled
        // or failed dialog skips it, yet still sends the response and ready.
        if (kind != Dialog::Invite && !result.is_null() && callback) callback(result);
        auto& hub = FacebookSignals::me();
        (kind == Dialog::Invite ? hub.inviteResponse
         : kind == Dialog::Poke ? hub.pokeResponse
                                : hub.giftResponse)
            .dispatch();
        _sigReady.dispatch();
      },
      stage(), dialogView(), parameters);
}

void FacebookMobileHandler::logout() {
  _sigBusy.dispatch();
  // A second call while a logout runs repeats the busy signal but starts no second request.
  // `closeWebView` clears the flag.
  if (_logoutInProgress) return;
  _logoutInProgress = true;
  openLogoutPage();
  FacebookMobileTweak::logout(
      [this, alive = std::weak_ptr<bool>(_alive)](bool) {
        if (!alive.expired()) onFacebookLogout();
      },
      SocialSdk::services().addresses.loginSuccess);
}

// The view is only taken off the stage and stays in `_webView` for later use. The flag is cleared
// before the null check, so a logout can start again even when there is no view.
void FacebookMobileHandler::closeWebView() {
  _logoutInProgress = false;
  if (!_webView) return;
  _webView->sigComplete.remove(_loadListener);
  _webView->sigLoadError.remove(_loadErrorListener);
  _loadListener = _loadErrorListener = 0;
  _webView->setStage(nullptr);
}

void FacebookMobileHandler::onFacebookLogout() {
  // The state changes before any signal goes out, so a listener that starts a new request meets a
  // handler that is already logged out.
  _loggedIn = false;
  _relogin = false;
  dropWebView();
  auto& stored = platform::store::LocalStore::getLocal(FacebookMobileTweak::SO_NAME);
  // The facade cleared these keys when the logout began; clearing them again also drops a token
  // that a login stored in the meantime.
  for (const char* key : {"manageSession", "accessToken", "expireDate"}) stored.set(key, nullptr);
  (void)stored.flush();
  _sigLogout.dispatch();
  _sigReady.dispatch();
}

void FacebookMobileHandler::close() { closeWebView(); }

// Busy may be sent several times before ready; the check of `_keyStage` keeps it to one listener.
// The stage is remembered so that `detachBackKey` removes the listener from the same one, even if
// the view has since moved.
void FacebookMobileHandler::attachBackKey() {
  auto* s = stage();
  if (!s || _keyStage) return;
  _keyStage = s;
  _keyListener = s->addEventListener(KeyboardEvent::KEY_DOWN, [this](platform::display::Event& e) { onKey(e); });
}

void FacebookMobileHandler::detachBackKey() {
  if (!_keyStage) return;
  _keyStage->removeEventListener(KeyboardEvent::KEY_DOWN, _keyListener);
  _keyStage = nullptr;
  _keyListener = 0;
}

void FacebookMobileHandler::onKey(platform::display::Event& event) {
  const auto* key = dynamic_cast<KeyboardEvent*>(&event);
  if (!key || (key->keyCode != KeyboardEvent::BACK && key->keyCode != KeyboardEvent::ESCAPE)) return;
  // The key is used up here, so that neither later listeners nor the platform's own back action
  // respond to it as well.
  event.stopImmediatePropagation();
  event.preventDefault();
  if (_webView) _webView->setStage(nullptr);
  // A dialog left this way ends as a failure (its end unlocks); a login left is forgotten.
  if (FacebookMobileTweak::dialogWaiting()) return FacebookMobileTweak::abandon();
  // An abandoned login gets no answer from the facade, so the flag, the view and the ready signal
  // are all handled here.
  if (_loginOpen) {
    FacebookMobileTweak::abandon();
    _loginOpen = false;
    dropWebView();
  }
  // Also reached when no page is open, for example while friends load: the game is unlocked, but
  // the request runs on and sends ready again when it ends.
  _sigReady.dispatch();
}

}  // namespace framework::facebook
