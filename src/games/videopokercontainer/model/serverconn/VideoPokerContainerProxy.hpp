#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/sfs/SmartfoxConnection.hpp"
#include "framework/sfs/SmartfoxObject.hpp"
#include "games/videopoker/model/entities/RankingUserList.hpp"
#include "games/videopokercontainer/model/serverconn/ZoneResponse.hpp"
#include "platform/base/Result.hpp"
#include "platform/net/Loader.hpp"
#include "platform/runtime/Scheduler.hpp"
#include "platform/signals/CommandWaits.hpp"
#include "platform/signals/Signal.hpp"

namespace framework::events {
class QuentaEvent;
}

namespace games::videopokercontainer::model::serverconn {

/**
 * The container's one gateway to the zone extension: opens the server session (after loading the
 * connection file), sends the container's zone requests while connected, performs the forced
 * re-login (the `reconnect` flag, then `disconnect`), reads every zone answer and push into the
 * shared model and turns them and the session's events into signals.
 *
 * Requests carry no id, so an answer is matched to its request by command: a wait armed with
 * `awaitResponse` just before sending takes the next answer of its command only. It ends without a
 * response (null) when that answer is an error answer, does not read, when the request was dropped
 * because the proxy was not connected, or when the connection is lost; a caller is never left waiting.
 * The login answer is awaited under `LOGIN`.
 */
class VideoPokerContainerProxy {
 public:
  using Session = framework::sfs::SmartfoxConnection;
  using Answer = platform::sfs::protocol::SfsObject;
  using Params = Session::Params;
  using ResponseHandler = std::function<void(const ZoneResponse* response)>;
  using WaitId = std::uint64_t;
  /** Calls a function of the hosting page (name, arguments); unset while no page can be called. */
  using PageCall = std::function<void(const std::string& function, const std::vector<std::string>& arguments)>;

  /** The wait key of the zone login answer (the accepted one, or its refusal). */
  static constexpr const char* LOGIN = "login";
  /** Delay of the unlocked-stages answer, so the lobby's return animation can start first. */
  static constexpr std::int64_t UNLOCKED_STAGES_DELAY_MS = 300;
  /** Client code of the payment report that could not be validated. */
  static constexpr int PAYMENT_UPDATED = 61;
  /** The connection file's failure, as the application words it. */
  static constexpr const char* CONFIG_ERROR_TITLE = "Error cargando configuracion";
  static constexpr const char* CONFIG_ERROR_TEXT = "Hubo un error cargando el fichero de configuración";

  /** Timers run on `scheduler`; the connection file is read through `loader`. */
  VideoPokerContainerProxy(platform::runtime::Scheduler& scheduler, platform::net::Loader& loader);
  ~VideoPokerContainerProxy();
  VideoPokerContainerProxy(const VideoPokerContainerProxy&) = delete;
  VideoPokerContainerProxy& operator=(const VideoPokerContainerProxy&) = delete;

  /**
   * The login name: the setting "idFacebook" when it is set and neither empty nor "fb_"; otherwise
   * the setting "username" with "an_" put in front unless it already starts with it.
   */
  static std::string getValidLogin(const std::string& idFacebook, const std::string& username);
  /** Server error number `_err` to the client code the controller recovers by (`Errors`). */
  static int clientCodeFor(int serverError);

  /** Opens a session: loads the connection file first when the settings have none yet. */
  void connect();
  /**
   * Ends the current session; its loss then reports once. While not connected it does nothing but
   * clear the reconnect flag, so a forced re-login asked for in vain cannot hide a later real loss.
   */
  void disconnect();
  /** Sends one zone request while connected; otherwise drops it and ends its waits (see the class). */
  void sendMessage(const std::string& command, Params& params);
  void sendMessage(const std::string& command, Params&& params = {}) { sendMessage(command, params); }
  void reportError(std::uint32_t code);

  /**
   * Arms a one-shot wait for the next answer of command (`LOGIN` for the login); arm it before
   * sending. An owner that arms again for the same command replaces its earlier wait, so arming at
   * every login attempt still leaves one.
   */
  WaitId awaitResponse(std::string command, ResponseHandler handler, const void* owner = nullptr);
  void cancelResponse(WaitId id);

  /** The current session; none before the first connect. */
  const std::shared_ptr<Session>& sfoxConn() const { return _session; }
  void setSwfPath(std::string path) { _swfPath = std::move(path); }
  /** Where the rankings' pictures are looked up (the Graph API base address); empty: nowhere. */
  void setGraphUrl(std::string url) { _graphUrl = std::move(url); }
  void setPageCall(PageCall call) { _pageCall = std::move(call); }
  bool connected() const { return _connected; }
  bool reconnect() const { return _reconnect; }
  void setReconnect(bool reconnect) { _reconnect = reconnect; }

  /** A failure to show: client code, title, text. */
  platform::signals::Signal<int, const std::string&, const std::string&> sigError;
  /** `connect` starts. */
  platform::signals::Signal<> sigBusy;
  /** The session stands in the room it wants (the lobby after a login). */
  platform::signals::Signal<> sigReady;
  /** Every response handed to a waiting caller, with its command, in arrival order. */
  platform::signals::Signal<const std::string&, const ZoneResponse&> sigResponse;
  /** True: a forced re-login starts its new session; false: the social data were taken for the same user. */
  platform::signals::Signal<bool> sigReconnect;
  platform::signals::Signal<> sigUserFriends;
  platform::signals::Signal<const UserDataUpdate&> sigUserDataUpdated;
  platform::signals::Signal<const games::videopoker::model::entities::RankingUserList&> sigGlobalRank;
  /** A server notification (its own copy; the model keeps another in the pending list). */
  platform::signals::Signal<const nlohmann::json&> sigNotification;
  /** A payment was charged: the confirmation text, in the player's language. */
  platform::signals::Signal<const std::string&> sigPaymentCompleted;

 private:
  using AnswerHandler = platform::base::Status (VideoPokerContainerProxy::*)(const Answer&);
  static const std::map<std::string, AnswerHandler, std::less<>>& answerTable();

  // connection (VideoPokerContainerProxy.cpp)
  void launch();
  void listen(Session& session);
  void closeSession();
  void retire();
  void onReady(const framework::events::QuentaEvent& event);
  void onSessionError(const framework::events::QuentaEvent& event);
  void onConnectionError(const framework::events::QuentaEvent& event);
  void onAdminMessage(const framework::events::QuentaEvent& event);
  void onModeratorMessage(const framework::events::QuentaEvent& event);
  void onConfigError();

  // waits
  void deliver(const std::string& command, const ZoneResponse& response);
  void deliverTo(const std::vector<WaitId>& waits, const std::string& command, const ZoneResponse& response);
  /** Ends the waits of command with nothing handed over and without `sigResponse`. */
  void answerWaits(const std::string& command);
  void fail(const std::string& command);
  void failLater(const std::string& command);
  void failAll(bool keepLogin);

  // answers (ZoneAnswers.cpp)
  void onLogin(const Answer& answer);
  void onAnswer(const Answer& answer);
  void onErrorAnswer(const std::string& command, const Answer& answer);
  void reportUnreadable(const std::string& command, const platform::base::Error& error);
  platform::base::Status onUnlockedStages(const Answer& answer);
  platform::base::Status onJoinRoom(const Answer& answer);
  platform::base::Status onUpdateFBData(const Answer& answer);
  platform::base::Status onUpdateFBReferer(const Answer& answer);
  platform::base::Status onFBFriends(const Answer& answer);
  platform::base::Status onTimeBonus(const Answer& answer);
  platform::base::Status onPlayBonusGame(const Answer& answer);
  platform::base::Status onShopPacks(const Answer& answer);
  platform::base::Status onTransactionId(const Answer& answer);
  platform::base::Status onPurchasePack(const Answer& answer);
  platform::base::Status onPurchaseCompleted(const Answer& answer);
  platform::base::Status onPaymentUpdated(const Answer& answer);
  platform::base::Status onGlobalRanking(const Answer& answer);
  platform::base::Status onRanking(const Answer& answer);
  platform::base::Status onDailyBonus(const Answer& answer);
  platform::base::Status onCollectDailyBonus(const Answer& answer);
  platform::base::Status onPendingReward(const Answer& answer);
  platform::base::Status onAsyncNotification(const Answer& answer);
  platform::base::Status onReportError(const Answer& answer);
  platform::base::Status onFBUserData(const Answer& answer);
  /** The user state of an optional user record under key, then `sigUserDataUpdated`. */
  platform::base::Status refreshUser(const Answer& answer, const char* key);
  void updateUserState(const nlohmann::json& state);
  void userDataUpdated(std::optional<std::string> purchaseType = std::nullopt);

  platform::runtime::Scheduler& _scheduler;
  platform::net::Loader& _loader;
  /** The social network's Graph API base address for ranking pictures; empty: none looked up. */
  std::string _graphUrl;
  std::shared_ptr<Session> _session;
  /** Replaced sessions, kept until the events that replaced them have finished dispatching. */
  std::vector<std::shared_ptr<Session>> _retired;
  std::shared_ptr<framework::sfs::SmartfoxObject> _record;
  std::string _swfPath;
  PageCall _pageCall;
  bool _connected = false;
  bool _reconnect = false;
  bool _loadingConfig = false;
  platform::signals::CommandWaits<ZoneResponse> _waits;
  std::map<std::pair<const void*, std::string>, WaitId> _ownedWaits;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopokercontainer::model::serverconn
