/*
 * Keeps one authorisation record for the run and changes it on login, pushed updates and logout. A
 * login answers its caller first and then the sessionChange listeners, while pushed updates go to
 * authResponseChange alone. Dialogs share one frame and one watch: the address carries a redirect
 * target, and reaching that target ends the dialog and supplies its result. The application id
 * used by logins and dialogs is the one stored by init.
 */
#include "platform/social/BrowserBridge.hpp"

#include <algorithm>

namespace platform::social {

BrowserBridge& BrowserBridge::me() {
  static BrowserBridge bridge;
  return bridge;
}

void BrowserBridge::init(const std::string& appId, std::function<void(const std::optional<SessionRecord>&)> done) {
  _appId = appId;
  done(_auth);
}

void BrowserBridge::login(AuthDone done, const std::string& permissions, display::Stage* stage) {
  _session.login(stage, _appId, permissions,
                 [this, done = std::move(done)](const auto& session, const nlohmann::json& failure) {
                   // Dropped before the outcome is looked at, so a failed login leaves no older
                   // record behind.
                   _auth.reset();
                   if (session) _auth = SessionRecord{session->uid, nullptr, session->accessToken, session->expireDate};
                   // A copy, because the callback may log out or reset and clear the member before
                   // the signal is dispatched.
                   const auto auth = _auth;
                   done(auth, failure);
                   sessionChange.dispatch(auth, failure);
                 });
}

void BrowserBridge::updateAuthResponse(const std::optional<SessionRecord>& auth, const nlohmann::json& failure) {
  _auth = auth;
  authResponseChange.dispatch(auth, failure);
}

void BrowserBridge::api(const std::string& path, Outcome done, const nlohmann::json& params,
                        const std::string& method) {
  _session.api(path, params, method, std::move(done));
}

void BrowserBridge::ui(const std::string& method, const nlohmann::json& params, display::Stage* stage,
                       std::function<void(const nlohmann::json& result)> done) {
  const auto& sdk = SocialSdk::services();
  if (_frame) _frame->dispose();
  _frame = sdk.makeWebView();
  if (stage) {
    // Centres the frame: a 1000 by 700 stage gives 600 by 520 at (200, 90), and a smaller stage is
    // filled.
    const double width = std::min(600, stage->stageWidth()), height = std::min(520, stage->stageHeight());
    _frame->setViewPort({(stage->stageWidth() - width) / 2, (stage->stageHeight() - height) / 2, width, height});
  }
  _frame->setStage(stage);
  std::vector<std::pair<std::string, std::string>> query;
  if (params.is_object()) {
    for (const auto& [name, value] : params.items()) {
      if (value.is_null()) continue;
      // Dumping a string would add JSON quotes, so only other values are dumped.
      query.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
    }
  }
  query.emplace_back("app_id", _appId);
  query.emplace_back("redirect_uri", sdk.addresses.loginSuccess);
  auto frame = _frame;
  _dialog.watch(
      frame, {sdk.addresses.loginSuccess, sdk.addresses.secureLoginSuccess},
      [this, frame, done = std::move(done)](const std::string& reached, const std::string&) {
        frame->dispose();
        // Cleared only while it is still this dialog's view, and before the callback, which may
        // open the next dialog.
        if (_frame == frame) _frame.reset();
        nlohmann::json result = nullptr;
        // A failed load reports an empty address, so it ends here with null too. With request=5,
        // to[0]=7 and to[1]=8, the result holds "5" and the list "7", "8".
        if (!addressVariable(reached, "request").empty()) {
          result = nlohmann::json{{"request", addressVariable(reached, "request")}, {"to", nlohmann::json::array()}};
          for (const auto& [name, value] : addressVariables(reached))
            if (name.rfind("to[", 0) == 0) result["to"].push_back(value);
        }
        done(result);
      });
  frame->loadURL(sdk.addresses.site + "/dialog/" + method + "?" + net::buildQuery(query));
}

void BrowserBridge::reset() {
  // The watch ends first, so closing the frame cannot produce a dialog result.
  _dialog.stop();
  if (_frame) _frame->dispose();
  _frame.reset();
  _auth.reset();
  _session.forget();
  sessionChange.removeAll();
  authResponseChange.removeAll();
}

void BrowserBridge::logout(std::function<void()> done) {
  _auth.reset();
  _session.logout(std::move(done));
}

}  // namespace platform::social
