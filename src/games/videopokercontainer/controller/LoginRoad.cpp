// The controller's road from the login screen to the signed-in screen: the login options, the login
// answer kept in the data model, the lobby step, the social logout and the reconnects.
//
// Every login attempt arms the same member listeners again; a listener already armed is not added a
// second time, so each answer is handled once however often the player tries.

#include <chrono>

#include <nlohmann/json.hpp>

#include "framework/config/ConfigData.hpp"
#include "framework/tools/output.hpp"
#include "games/videopokercontainer/controller/VideoPokerNorvelController.hpp"
#include "games/videopokercontainer/model/VideoPokerAlertData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/states/VideoPokerContainerStates.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "platform/store/LocalStore.hpp"

namespace games::videopokercontainer::controller {

using framework::config::ConfigData;
using framework::facebook::FacebookError;
using framework::facebook::FacebookSession;
using games::videopoker::model::entities::UserData;
using model::VideoPokerNorvelDataModel;
using model::VideoPokerStageList;
using model::serverconn::LoginAnswer;
using model::serverconn::ReferrerNotice;
using model::serverconn::ZoneResponse;
using view::states::LoginState;
using view::states::VideoPokerContainerStates;
using view::windows::VideoPokerAlertWindow;

namespace {

ConfigData& config() { return ConfigData::me(); }

std::string setting(const char* name) { return config().getValue(name).text(); }

void log(const std::string& line) { framework::tools::output("VideoPokerNorvelController: " + line); }

}  // namespace

// ---- login options ------------------------------------------------------------------------------

void VideoPokerNorvelController::onLoginOption(const std::string& option) {
  log("login option " + option);
  _loginOptions.push_back(option);
  _proxy.sigReconnect.addOnce(this, &VideoPokerNorvelController::onReconnect);
  std::string road = option;
  // A guest's cached name starts with "an_" (so does the name kept after a guest's first login).
  if (road == LoginState::TYPE_AUTOLOGIN)
    road = setting("username").rfind("an_", 0) == 0 ? LoginState::TYPE_ANONYMOUS : LoginState::TYPE_FACEBOOK;
  if (road == LoginState::TYPE_FACEBOOK) return loginWithSocialNetwork();
  if (road != LoginState::TYPE_ANONYMOUS) return log("unknown login option " + option);
  armLogin();
  _proxy.connect();
  _sigBusy.dispatch();
}

void VideoPokerNorvelController::armLogin() {
  _loginFailed = false;
  _proxy.awaitResponse(
      Proxy::LOGIN,
      [this, alive = _alive](const ZoneResponse* response) {
        if (!*alive) return;
        if (const auto* login = response ? std::get_if<LoginAnswer>(response) : nullptr) return onLoginAnswer(*login);
        // Refused or not reached: no lobby follows this attempt; the error that tells why follows, and
        // its window offers a way on.
        _proxy.sigReady.removeAllOf(this);
        _loginFailed = true;
      },
      this);
  _proxy.sigReady.addOnce(this, &VideoPokerNorvelController::onLobbyReady);
  _proxy.sigError.add(this, &VideoPokerNorvelController::onSmartFoxError);
}

void VideoPokerNorvelController::onReconnect(bool value) {
  if (!value) return;
  armLogin();
  // A re-login from inside a stage lands in the lobby zone again.
  if (const auto& session = _proxy.sfoxConn()) session->changeZone(setting("zoneExtensionName"));
}

// ---- the login answer ---------------------------------------------------------------------------

void VideoPokerNorvelController::onLoginAnswer(const LoginAnswer& answer) {
  auto& model = VideoPokerNorvelDataModel::me();
  auto user = std::make_shared<UserData>(answer.user);
  user->updateTimeDifference(static_cast<double>(wallClockMs() - answer.serverTime));
  user->updateUserStageList(answer.unlockedStages);
  model.setUserData(user);
  nlohmann::json oldestFirst = nlohmann::json::array();
  for (auto it = answer.unlockedStages.rbegin(); it != answer.unlockedStages.rend(); ++it) oldestFirst.push_back(*it);
  model.setStageData(std::make_shared<VideoPokerStageList>(oldestFirst));
  applyTravelCosts(answer.travelCosts);

  const std::string id = std::to_string(user->id());
  const std::string guest = storedId("tmp_uid");
  if (guest.empty() || guest == "an_") {
    (void)model.saveToSO("tmp_uid", id);  // a failed write is logged by the store
    // Kept as the guest's login name, so a later cached login (after a restart) stays a guest's.
    config().setValue("username", guestLoginName(id));
  }
  if (storedId("tmp_fbid").empty() && !user->idFacebook().empty()) {
    (void)model.saveToSO("tmp_fbid", user->idFacebook());
    config().setValue("fbusername", id);
  }
  config().setValue("tutorial", user->userState().tutorial());
  config().setValue("tutorialDobleNada", user->userState().tutorialDobleNada());
}

void VideoPokerNorvelController::applyTravelCosts(const std::string& costs) {
  const auto& stages = VideoPokerNorvelDataModel::me().stageData();
  const auto list = nlohmann::json::parse(costs, nullptr, false);
  if (!list.is_array() || list.empty() || !stages) return;
  const auto newest = stages->getLastUnlockedLevel();
  if (!newest) return;
  for (int id = 1; id <= newest->id(); ++id) {
    const auto stage = stages->getStageById(id);
    const auto at = static_cast<std::size_t>(id - 1);
    if (!stage || at >= list.size() || !list[at].is_number()) continue;
    stage->setTravelPrize(list[at].get<int>());
  }
}

std::int64_t VideoPokerNorvelController::wallClockMs() const {
  if (_services.wallClockMs) return _services.wallClockMs();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// ---- the lobby ----------------------------------------------------------------------------------

void VideoPokerNorvelController::onLobbyReady() {
  _proxy.sigReady.removeAllOf(this);
  sendSocialData();
  if (const std::string referer = setting("fbReferer"); !referer.empty()) {
    _proxy.awaitResponse(
        "updateFBReferer",
        [this, alive = _alive](const ZoneResponse* response) {
          const auto* notice = response ? std::get_if<ReferrerNotice>(response) : nullptr;
          if (*alive && notice) onReferrerNotice(*notice);
        },
        this);
    _proxy.sendMessage("updateFBReferer", {referer});
  }
  if (_services.pageCall) {
    _services.pageCall("getCurrency", {});
  } else if (setting("platform") != "web") {
    getShopData("");
  }
  setState(VideoPokerContainerStates::GAME_VIEW);
  _sigReady.dispatch();
}

void VideoPokerNorvelController::sendSocialData() {
  const auto& session = VideoPokerNorvelDataModel::me().userFBData();
  if (!session) return;
  std::string name = setting("fbName"), email = setting("fbEmail"), birthday = setting("fbBirthday");
  if (session->user) {
    name = session->user->name;
    email = session->user->email.empty() ? PLACEHOLDER_EMAIL : session->user->email;
    birthday = session->user->birthday;
  }
  _proxy.sendMessage("updateFBData", {session->uid, name, email, birthday, session->accessToken});
}

void VideoPokerNorvelController::onReferrerNotice(const ReferrerNotice& notice) {
  showCover();
  pushAlert("error", notice.title, notice.text)->withCallback([this, alive = _alive](auto&, const std::string&) {
    if (*alive) hideCover();
  });
}

// ---- the social network -------------------------------------------------------------------------

void VideoPokerNorvelController::loginWithSocialNetwork() {
  showCover();
  if (!_facebook) {
    // No social network in this run: the social login is refused plainly and the player may sign in
    // as a guest instead.
    return onSocialLoginError(text("FACEBOOK_ERROR_TITLE"), text("FACEBOOK_ERROR"));
  }
  disarmSocialLogin();
  _socialReady = _facebook->sigReady().addOnce([this] { onSocialClose(); });
  _socialLogin = _facebook->sigLogin().addOnce([this](const FacebookSession& session) { onSocialLogin(session); });
  _socialError = _facebook->sigError().addOnce([this](const FacebookError& error) { onSocialError(error); });
  _facebook->init();
}

void VideoPokerNorvelController::disarmSocialLogin() {
  if (!_facebook) return;
  if (_socialReady) _facebook->sigReady().remove(_socialReady);
  if (_socialLogin) _facebook->sigLogin().remove(_socialLogin);
  if (_socialError) _facebook->sigError().remove(_socialError);
  _socialReady = _socialLogin = _socialError = 0;
}

void VideoPokerNorvelController::onSocialClose() {
  _socialReady = 0;
  _facebook->close();
  hideCover();
  disarmSocialLogin();
  // Cancelled: the link state is unchanged, and saying so gives the HUD's social button its click back.
  _sigFBConnected.dispatch(!setting("idFacebook").empty());
  // A login view closed without a login: the login screen offers its choices again.
  if (_loginState && _currentState == VideoPokerContainerStates::LOGIN && !_proxy.connected())
    _loginState->resetLogin();
}

void VideoPokerNorvelController::onSocialLogin(const FacebookSession& session) {
  _socialLogin = 0;
  // The login is done: neither its error nor its close step applies any more.
  disarmSocialLogin();
  _sigBusy.dispatch();
  hideCover();
  auto& model = VideoPokerNorvelDataModel::me();
  FacebookSession linked = session;
  if (!linked.user) {
    // A page's authorisation answer: the profile comes from the page's settings.
    linked.user = FacebookSession::User{setting("fbName"), setting("fbEmail"), ""};
  }
  model.setUserFBData(linked);
  if (_proxy.connected()) {
    if (session.user) {
      const auto& user = *session.user;
      _proxy.sendMessage("updateFBData", {session.uid, user.name, user.email.empty() ? PLACEHOLDER_EMAIL : user.email,
                                          user.birthday, session.accessToken});
      _proxy.sigReconnect.addOnce(this, &VideoPokerNorvelController::onReconnect);
    } else {
      _proxy.sendMessage("updateFBData", {session.uid, "", "", "", session.accessToken});
    }
  }
  config().setValue("idFacebook", "fb_" + session.uid);
  (void)model.saveToSO("fb_uid", session.uid);  // a failed write is logged by the store
  armLogin();
  if (!_proxy.connected()) {
    _proxy.connect();
  } else {
    _proxy.setReconnect(true);
    _proxy.disconnect();
  }
  _sigFBConnected.dispatch(true);
}

void VideoPokerNorvelController::onSocialError(const FacebookError& error) {
  _socialError = 0;
  // A login the player cancelled carries no error: the close step follows.
  if (error.type.empty() && error.message.empty()) return;
  if (error.code == FacebookError::SESSION_EXPIRED) {
    hideCover();
    if (_loginState && _currentState == VideoPokerContainerStates::LOGIN) _loginState->resetLogin();
    if (_socialLogout) _facebook->sigLogout().remove(_socialLogout);
    _socialLogout = _facebook->sigLogout().addOnce([this] {
      _socialLogout = 0;
      onLoginOption(LoginState::TYPE_FACEBOOK);
    });
    return _facebook->logout();
  }
  onSocialLoginError(error.type, error.message);
}

void VideoPokerNorvelController::onSocialLoginError(const std::string& type, const std::string& message) {
  hideCover();
  // The link state is unchanged, and saying so gives the HUD's social button its click back.
  _sigFBConnected.dispatch(!setting("idFacebook").empty());
  if (_loginState && _currentState == VideoPokerContainerStates::LOGIN) _loginState->resetLogin();
  if (_proxy.reconnect()) return;
  pushAlert("error", type, message)->withCallback([this, alive = _alive](auto&, const std::string&) {
    if (*alive) hideCover();
  });
}

void VideoPokerNorvelController::handleFBConn() {
  if (!setting("idFacebook").empty()) return logoutFromFB();
  onLoginOption(LoginState::TYPE_FACEBOOK);
}

void VideoPokerNorvelController::logoutFromFB() {
  if (setting("idFacebook").empty()) return;
  config().setValue("idFacebook", "");
  (void)VideoPokerNorvelDataModel::me().saveToSO("fb_uid", "");
  // Without a social handler there is nothing to log out of: the logout is done at once.
  if (!_facebook) return onLogout();
  if (_socialLogout) _facebook->sigLogout().remove(_socialLogout);
  _socialLogout = _facebook->sigLogout().addOnce([this] {
    _socialLogout = 0;
    onLogout();
  });
  _facebook->logout();
}

void VideoPokerNorvelController::onLogout() {
  auto& session = platform::store::LocalStore::getLocal(SOCIAL_SESSION_STORE);
  for (const char* key : {"manageSession", "accessToken", "expireDate"}) session.set(key, nullptr);
  (void)session.flush();
  _sigFBConnected.dispatch(false);
  VideoPokerNorvelDataModel::me().setUserFBData(std::nullopt);
  // The stored guest signs in again, never a guest name made of the social one ("an_fb_...").
  config().setValue("username", guestLoginName(storedId("tmp_uid")));
  _proxy.setReconnect(true);
  _proxy.sigReconnect.addOnce(this, &VideoPokerNorvelController::onReconnect);
  _proxy.disconnect();
}

// ---- purchases the server confirms --------------------------------------------------------------

void VideoPokerNorvelController::onPaymentCompleted(const std::string& message) {
  showCover();
  pushAlert("success", text("IDS_BUY_OK_TITLE"), message)
      ->withCallback([this, alive = _alive](auto&, const std::string&) {
        if (*alive) hideCover();
      });
}

}  // namespace games::videopokercontainer::controller
