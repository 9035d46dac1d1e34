/*
 * Runs a pop-up login from web view to finished session, then uses the session's token for Graph
 * requests and for logging out. `login` opens the window, takes its single report, closes the
 * pop-up and asks "/me" with the new token; only that answer fills `_session`. Callbacks hold a
 * weak reference to `_alive`, so an answer arriving after this object is gone is dropped without
 * calling `done`.
 */
#include "platform/social/PopupSession.hpp"

#include <algorithm>

#include "platform/base/Text.hpp"
#include "platform/social/GraphApi.hpp"

namespace platform::social {

PopupSession::~PopupSession() {
  *_alive = false;
  closePopup();
}

// The window goes first, so its watch has stopped before the web view is disposed of and nothing
// is reported from the teardown. Both pointers are tested and reset, so repeated calls do nothing.
void PopupSession::closePopup() {
  if (_window) _window->close();
  _window.reset();
  if (_popup) _popup->dispose();
  _popup.reset();
}

void PopupSession::login(display::Stage* stage, const std::string& appId, const std::string& scope, Done done) {
  // A pop-up still open from an earlier login is abandoned, and that login's `done` is not called.
  closePopup();
  const auto& sdk = SocialSdk::services();
  _popup = sdk.makeWebView();
  if (stage) {
    const double width = std::min(600, stage->stageWidth()), height = std::min(520, stage->stageHeight());
    // Centres the view, at most 600 by 520: a stage of 1000 by 800 puts it at (200, 140), while
    // one 400 wide gives it the full width at x = 0.
    _popup->setViewPort({(stage->stageWidth() - width) / 2, (stage->stageHeight() - height) / 2, width, height});
  }
  _popup->setStage(stage);
  _window = std::make_unique<MobileLoginWindow>([this, done, alive = std::weak_ptr<bool>(_alive)](
                                                    const nlohmann::json& result, const nlohmann::json& failure) {
    if (alive.expired()) return;
    // Each login reports once, and its pop-up closes whatever the outcome.
    _window->callback = nullptr;
    // Destroys the window whose report is running. That works because `report` calls a copy of
    // this function, so the captures used below remain valid.
    closePopup();
    if (result.is_null()) {
      return done(std::nullopt, failure.is_null() ? nlohmann::json{{"reason", "User Cancelled"}} : failure);
    }
    const std::string token = result.value("access_token", "");
    // The address the login page reached says it: a text that is no number means no expiry.
    const double expiresIn = platform::base::parseNumber<double>(result.value("expires_in", "0")).value_or(0);
    const auto& services = SocialSdk::services();
    // The token alone does not make a session: if "/me" fails, `done` gets that failure and
    // `_session` keeps its former value.
    GraphApi::call(*services.http, services.addresses.graph, "/me", token, nullptr, "GET",
                   [this, done, token, expiresIn, alive](const nlohmann::json& me, const nlohmann::json& failed) {
                     if (alive.expired()) return;
                     if (me.is_null()) return done(std::nullopt, failed);
                     const auto now = static_cast<double>(std::time(nullptr));
                     // Turns the lifetime into a point in time: "3600" received at 1000000 expires
                     // at 1003600, and "0" gives none. `_session` is set before `done`, so the
                     // caller can already use `session()` and `api` inside it.
                     _session = SessionRecord{me.value("id", ""), me, token,
                                              expiresIn > 0 ? std::optional<double>(now + expiresIn) : std::nullopt};
                     done(_session, nullptr);
                   });
  });
  _window->open(sdk.addresses, _popup, appId, scope, "popup");
}

void PopupSession::api(const std::string& path, const nlohmann::json& params, const std::string& method, Outcome done) {
  const auto& sdk = SocialSdk::services();
  GraphApi::call(*sdk.http, sdk.addresses.graph, path, _session ? _session->accessToken : "", params, method,
                 std::move(done));
}

void PopupSession::logout(std::function<void()> done) {
  const auto& sdk = SocialSdk::services();
  // Copied before the reset, since the request below still needs it. From here on `session()` is
  // empty, even while the network has yet to answer.
  const std::string token = _session ? _session->accessToken : "";
  _session.reset();
  closePopup();
  GraphApi::get(
      *sdk.http, sdk.addresses.mobileSite + "/logout.php?confirm=1", token,
      [done = std::move(done), alive = std::weak_ptr<bool>(_alive)](const nlohmann::json&, const nlohmann::json&) {
        // Runs on success and failure alike, so a failed logout request still completes for the
        // caller.
        if (!alive.expired() && done) done();
      });
}

}  // namespace platform::social
