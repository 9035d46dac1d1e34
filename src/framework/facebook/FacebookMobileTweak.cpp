/*
 * Holds the one session of the process and runs login, dialogs, Graph calls and logout around it.
 * A token from the caller, the local store or the login window becomes a provisional session;
 * `verifyAccessToken` asks "/me" about it, and `handleUserLoad` fills in the user and answers the
 * waiting login and init callbacks. Later calls read the token through `accKey` at the moment they
 * start. `init` has to come before `login`, since it sets the application id. `_generation`
 * separates the answers of session checks and logouts begun before a `reset` from current ones.
 */
#include "framework/facebook/FacebookMobileTweak.hpp"

#include <cmath>
#include <ctime>

#include "platform/base/Text.hpp"
#include "platform/social/GraphApi.hpp"
#include "platform/store/LocalStore.hpp"

namespace framework::facebook {

using nlohmann::json;
using platform::social::SessionRecord;
using platform::social::SocialSdk;

namespace {

platform::store::LocalStore& store() { return platform::store::LocalStore::getLocal(FacebookMobileTweak::SO_NAME); }

// Makes the comma-separated list the login page expects: {"a", "b"} gives "a,b", and an empty list
// gives an empty text.
std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& part : parts) out += (out.empty() ? "" : ",") + part;
  return out;
}

}  // namespace

FacebookMobileTweak& FacebookMobileTweak::getInstance() {
  // Built at first use and kept until the process ends, which is why the callbacks below may hold
  // a plain reference to it.
  static FacebookMobileTweak instance;
  return instance;
}

// Waiting callbacks are dropped here, not answered.
void FacebookMobileTweak::reset() {
  auto& me = getInstance();
  if (me._loginWindow) me._loginWindow->close();
  if (me._dialogWindow) me._dialogWindow->callback = nullptr;
  me._dialogWindow.reset();
  me._loginWindow.reset();
  me._loginCallback = me._initCallback = me._dialogCallback = nullptr;
  me._logoutCallback = nullptr;
  me._applicationId.reset();
  me._session.reset();
  me._webView.reset();
  me._stage = nullptr;
  me._manageSession = false;
  // Session checks and logouts still under way compare this number: one sent at 0 finds 1 when its
  // answer comes, and the answer is ignored.
  ++me._generation;
}

// `FacebookMobileHandler` reads these keys back, so a renamed key has to change there too. A
// missing expiry is written as null.
json FacebookMobileTweak::sessionJson(const SessionRecord& s) {
  return {{"uid", s.uid},
          {"user", s.user},
          {"accessToken", s.accessToken},
          {"expireDate", s.expireDate ? json(*s.expireDate) : json(nullptr)}};
}

void FacebookMobileTweak::answer(Callback& waiting, const json& result, const json& failure) {
  // Forgotten before the call: each callback hears once, even if it starts the next request.
  if (auto callback = std::move(waiting)) {
    // A moved-from `std::function` has no guaranteed content. Emptying it explicitly keeps
    // `loginWaiting` and `dialogWaiting` correct, and leaves alone whatever the callback itself
    // stores.
    waiting = nullptr;
    callback(result, failure);
  }
}

// A token given by the caller wins over a stored one, and a stored one counts only if
// `manageSession` was saved as true. With neither, a session already held stays and is checked
// again.
void FacebookMobileTweak::init(const std::string& applicationId, Callback callback, const std::string& accessToken) {
  auto& me = getInstance();
  me._initCallback = std::move(callback);
  me._applicationId = applicationId;
  auto& stored = store();
  if (!accessToken.empty()) {
    // The user id and user stay blank until "/me" has answered; until then the session is only a
    // token to try.
    me._session = SessionRecord{"", nullptr, accessToken, std::nullopt};
  } else if (stored.get("manageSession") == json(true) && stored.get("accessToken").is_string()) {
    // The stored expiry is carried along but not compared with the clock: whether the token still
    // works is left to the "/me" answer.
    const json expiry = stored.get("expireDate");
    me._session = SessionRecord{"", nullptr, stored.get("accessToken").get<std::string>(),
                                expiry.is_number() ? std::optional<double>(expiry.get<double>()) : std::nullopt};
  }
  me.verifyAccessToken();
}

// Called after `init` and after each successful login window. Without a session the request still
// goes out with an empty token, and `handleUserLoad` turns the outcome into a failure.
void FacebookMobileTweak::verifyAccessToken() {
  const auto& sdk = SocialSdk::services();
  const auto generation = _generation;
  platform::social::GraphApi::call(*sdk.http, sdk.addresses.graph, "/me", accKey(), nullptr, "GET",
                                   [this, generation](const json& answer, const json& failure) {
                                     if (generation == _generation) handleUserLoad(answer, failure);
                                   });
}

void FacebookMobileTweak::handleUserLoad(const json& answer, const json& failure) {
  // Both are needed: a logout may have cleared the session while the request was under way, and a
  // late answer must not bring it back.
  if (!answer.is_null() && _session) {
    _session->uid = answer.value("id", "");
    _session->user = answer;
    // Copied before the first callback runs, because that callback may log out and clear
    // `_session` while the second still needs the data.
    const json session = sessionJson(*_session);
    FacebookMobileTweak::answer(_loginCallback, session, nullptr);
    FacebookMobileTweak::answer(_initCallback, session, nullptr);
    return;
  }
  // An answer that arrives without a session has no failure of its own, so one is made up; both
  // callbacks then get a reason that is not null.
  const json why = failure.is_null() ? platform::social::failureOf(190, "OAuthException", "no session") : failure;
  FacebookMobileTweak::answer(_loginCallback, nullptr, why);
  FacebookMobileTweak::answer(_initCallback, nullptr, why);
  // Dropped only after the callbacks, so a logout started from one of them can still send the
  // token.
  _session.reset();
}

platform::base::Status FacebookMobileTweak::login(Callback callback, platform::display::Stage* stage,
                                                  const std::vector<std::string>& permissions,
                                                  platform::webview::WebViewPtr webView, const std::string& display) {
  auto& me = getInstance();
  // The callback is neither stored nor called in this case; the caller has to act on the returned
  // error.
  if (!me._applicationId) return platform::base::Error{1, "the social facade logs in only after init"};
  me._loginCallback = std::move(callback);
  me._stage = stage;
  // A view passed in replaces the held one without disposing of it, since its owner may still use
  // it. Only when the facade makes a view itself does it dispose of the one it held.
  if (webView) {
    me._webView = std::move(webView);
  } else {
    if (me._webView) me._webView->dispose();
    me._webView = SocialSdk::services().makeWebView();
  }
  me._webView->setStage(stage);
  me._webView->assignFocus();
  if (me._loginWindow) me._loginWindow->close();
  me._loginWindow = std::make_unique<platform::social::MobileLoginWindow>(
      [&me](const json& result, const json& failure) { me.handleLogin(result, failure); });
  me._loginWindow->open(SocialSdk::services().addresses, me._webView, *me._applicationId, joined(permissions), display);
  return platform::base::okStatus();
}

void FacebookMobileTweak::handleLogin(const json& result, const json& failure) {
  // Each window reports once.
  if (_loginWindow) _loginWindow->callback = nullptr;
  // Three endings: a failure is passed on, two nulls mean the player closed the page, and a result
  // goes on to the token check.
  if (!failure.is_null()) return answer(_loginCallback, nullptr, failure);
  if (result.is_null()) return answer(_loginCallback, nullptr, json{{"reason", "User Cancelled"}});
  std::string token = result.value("access_token", "");
  // The token's key may still carry the `#` that begins an address fragment; a value under that
  // key wins over the plain one unless it is empty.
  if (const std::string hashed = result.value("#access_token", ""); !hashed.empty()) token = hashed;
  // The address the login page reached says it: a text that is no number means no expiry.
  const double expiresIn = platform::base::parseNumber<double>(result.value("expires_in", "0")).value_or(0);
  std::optional<double> expiry;
  // Turns a duration into a point in time, in seconds: at clock 1000, "3600" gives 4600. A missing
  // value or "0" leaves the expiry empty.
  if (expiresIn != 0) expiry = std::ceil(static_cast<double>(std::time(nullptr))) + expiresIn;
  _session = SessionRecord{"", nullptr, token, expiry};
  // Without the switch the token lives only in memory, and the next start of the game has to log
  // in again.
  if (_manageSession) {
    auto& stored = store();
    stored.set("manageSession", true);
    stored.set("accessToken", token);
    stored.set("expireDate", expiry ? json(*expiry) : json(nullptr));
    (void)stored.flush();
  }
  // The login is not answered yet: `handleUserLoad` does that once "/me" has named the user.
  verifyAccessToken();
}

void FacebookMobileTweak::dialog(const std::string& method, Callback callback, platform::display::Stage* stage,
                                 platform::webview::WebViewPtr webView, const json& parameters) {
  auto& me = getInstance();
  // A dialog left open by the player ends before the next one takes the web view.
  if (me._dialogWindow && me._dialogWindow->isOpen()) me._dialogWindow->abandon();
  // Stored only after the old dialog has ended. The old one reports its failure through
  // `_dialogCallback`, so storing the new callback earlier would give it the wrong dialog's
  // answer.
  me._dialogCallback = std::move(callback);
  me._stage = stage;
  me._webView = std::move(webView);
  // The view is used without a check, so the caller must pass one; unlike `login`, a dialog does
  // not make its own.
  me._webView->setStage(stage);
  me._webView->assignFocus();
  me._dialogWindow = std::make_unique<DialogWindow>(
      [&me](const json& result, const json& failure) { me.handleDialog(result, failure); },
      SocialSdk::services().addresses);
  me._dialogWindow->open(method, me._applicationId.value_or(""), me._webView, parameters);
}

void FacebookMobileTweak::handleDialog(const json& result, const json& failure) {
  if (_dialogWindow) _dialogWindow->callback = nullptr;
  answer(_dialogCallback, result, failure);
}

// A "/me" check already running is not stopped: it finds no login callback to answer, but a
// session it confirms stays in place.
void FacebookMobileTweak::abandon() {
  auto& me = getInstance();
  if (me._loginWindow) me._loginWindow->close();
  me._loginCallback = nullptr;
  if (me._dialogWindow && me._dialogWindow->isOpen()) me._dialogWindow->abandon();
}

// The callback goes straight to the Graph call and is not kept here, so several requests may run
// side by side. `reset` and `abandon` do not stop it, and a caller that can be destroyed has to
// guard its own callback.
void FacebookMobileTweak::api(const std::string& path, Callback callback, const json& parameters,
                              const std::string& method) {
  const auto& sdk = SocialSdk::services();
  platform::social::GraphApi::call(*sdk.http, sdk.addresses.graph, path, accKey(), parameters, method,
                                   std::move(callback));
}

void FacebookMobileTweak::logout(std::function<void(bool)> callback, const std::string& next) {
  auto& me = getInstance();
  me._logoutCallback = std::move(callback);
  const auto& sdk = SocialSdk::services();
  // The token travels in the Authorization header, never in the address.
  const std::string url =
      sdk.addresses.mobileSite + "/logout.php?" + platform::net::buildQuery({{"confirm", "1"}, {"next", next}});
  // Read before the session is cleared below; afterwards `accKey` would return an empty text and
  // the request would carry no token.
  const std::string token = accKey();
  const auto generation = me._generation;
  platform::social::GraphApi::get(*sdk.http, url, token, [&me, generation](const json&, const json&) {
    if (generation != me._generation) return;
    // Both outcomes of the request end here with true. The callback is taken out first, so it may
    // start another logout.
    if (auto done = std::move(me._logoutCallback)) {
      me._logoutCallback = nullptr;
      done(true);
    }
  });
  // The local session is wiped without waiting for the site, so the player is logged out here even
  // if the request fails.
  auto& stored = store();
  for (const char* key : {"manageSession", "accessToken", "expireDate"}) stored.set(key, nullptr);
  (void)stored.flush();
  me._session.reset();
}

platform::base::Status FacebookMobileTweak::requestExtendedPermissions(Callback callback,
                                                                       platform::webview::WebViewPtr webView,
                                                                       const std::vector<std::string>& permissions) {
  auto& me = getInstance();
  if (!me._applicationId) return platform::base::Error{1, "the social facade asks for permissions only after init"};
  // `_stage` is the stage of the last login or dialog, and null if there was neither.
  return login(std::move(callback), me._stage, permissions, std::move(webView));
}

// Without a session the token is an empty text, which callers send on as it is.
std::string FacebookMobileTweak::accKey() {
  const auto& session = getInstance()._session;
  return session ? session->accessToken : std::string();
}

bool FacebookMobileTweak::hasNext(const json& result) {
  // Only looks for a page address in the given result; no request is made.
  return !platform::social::GraphCore::pageAddress(result, platform::social::GraphCore::Page::Next).empty();
}

bool FacebookMobileTweak::hasPrevious(const json& result) {
  return !platform::social::GraphCore::pageAddress(result, platform::social::GraphCore::Page::Previous).empty();
}

// Built anew for each call, so it takes the token of that moment; a kept one would go on using the
// old token after a login or logout.
platform::social::GraphCore FacebookMobileTweak::core() {
  const auto& sdk = SocialSdk::services();
  return {*sdk.http, sdk.addresses.graph, accKey()};
}

json FacebookMobileTweak::getRawResult(const json& result) { return platform::social::GraphCore::rawResult(result); }

std::optional<platform::social::GraphRequest> FacebookMobileTweak::nextPage(const json& result, Callback callback) {
  return core().page(result, platform::social::GraphCore::Page::Next, std::move(callback));
}

std::optional<platform::social::GraphRequest> FacebookMobileTweak::previousPage(const json& result, Callback callback) {
  return core().page(result, platform::social::GraphCore::Page::Previous, std::move(callback));
}

void FacebookMobileTweak::deleteObject(const std::string& path, Callback callback) {
  core().deleteObject(path, std::move(callback));
}

void FacebookMobileTweak::fqlQuery(const std::string& query, Callback callback) {
  core().fqlQuery(query, std::move(callback));
}

void FacebookMobileTweak::fqlMultiQuery(const json& queries, Callback callback) {
  core().fqlMultiQuery(queries, std::move(callback));
}

void FacebookMobileTweak::batchRequest(const json& parts, Callback callback) {
  core().batchRequest(parts, std::move(callback));
}

void FacebookMobileTweak::callRestAPI(const std::string& methodName, Callback callback, const json& values,
                                      const std::string& requestMethod) {
  // The core takes the callback last, while this method takes it second.
  core().callRestAPI(methodName, values, requestMethod, std::move(callback));
}

std::string FacebookMobileTweak::getImageUrl(const std::string& id, const std::string& type) {
  // Only builds an address from the id and type; no token is handed over.
  return platform::social::GraphCore::imageUrl(SocialSdk::services().addresses.graph, id, type);
}

}  // namespace framework::facebook
