#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <pugixml.hpp>

#include "framework/sfs/SmartfoxConnection.hpp"
#include "framework/sfs/SmartfoxObject.hpp"
#include "games/videopoker/model/entities/RankingUserList.hpp"
#include "games/videopoker/model/entities/UserData.hpp"
#include "games/videopoker/model/serverdata/FirstHandResult.hpp"
#include "games/videopoker/model/serverdata/MiniGameResult.hpp"
#include "games/videopoker/model/serverdata/SecondHandResult.hpp"
#include "platform/net/Loader.hpp"
#include "platform/runtime/Scheduler.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/signals/CommandWaits.hpp"
#include "platform/signals/Signal.hpp"

namespace framework::events {
class QuentaEvent;
}

namespace games::videopoker::serverconn {

/**
 * The machine's only link to the game server: speaks to the stage's room extension for the stage
 * information (pay table, bet ladder, stage ranking), the two halves of a hand and the settlement of
 * the double-or-nothing game, refreshes the ranking on a timer, and turns the answers into result
 * records. Embedded, it listens to the container's session; standalone, it opens and signs in a
 * session of its own and reports that session's troubles itself.
 *
 * Requests carry no id, so an answer is matched to its request by command: a wait armed with
 * `awaitResponse` takes the next checked answer of its command only, and ends without a result when
 * the request fails (an error answer to it, a refused hand id, a malformed answer, or no answer
 * possible). A caller waiting on a hand is never left busy.
 */
class VideoPokerProxy {
 public:
  using Session = framework::sfs::SmartfoxConnection;
  using Answer = platform::sfs::protocol::SfsObject;
  /** A hand answer that passed its checks. */
  using Response = std::variant<model::serverdata::FirstHandResult, model::serverdata::SecondHandResult,
                                model::serverdata::MiniGameResult>;
  /** Ends a wait: the response, or null when the request failed. */
  using ResponseHandler = std::function<void(const Response* response)>;
  using WaitId = std::uint64_t;
  /** Why the last hand request ended without a result. */
  struct Failure {
    std::string command;
    /** The server's error number of an error answer; 0 for any other failure. */
    int serverError = 0;
    /** No answer could come (the connection went, or the request could not be sent). */
    bool answerLost = false;
  };

  static constexpr const char* GET_STAGE_INFO = "getStageInfo";
  static constexpr const char* GET_TABLA_PREMIOS = "getTablaPremios";
  static constexpr const char* GET_FIRST_HAND = "getFirstHand";
  static constexpr const char* GET_SECOND_HAND = "getSecondHand";
  static constexpr const char* SET_MINI_JUEGO_RESULT = "setMiniJuegoResult";
  static constexpr const char* REPORT_ERROR = "reportError";
  static constexpr const char* JOIN_ROOM = "joinRoom";

  /** Period of the ranking refresh, in ms. */
  static constexpr std::int64_t RANKING_REFRESH_MS = 25000;
  /** A pay table that did not parse is asked for again after this many ms. */
  static constexpr std::int64_t TABLE_RETRY_MS = 3000;
  /** In the background only every this many ticks refresh. */
  static constexpr int BACKGROUND_TICKS = 4;

  /** The mode is fixed here; the ranking timer runs on `scheduler`. */
  VideoPokerProxy(bool standAlone, platform::runtime::Scheduler& scheduler);
  ~VideoPokerProxy();
  VideoPokerProxy(const VideoPokerProxy&) = delete;
  VideoPokerProxy& operator=(const VideoPokerProxy&) = delete;

  /** The address of the application file; the connection file is looked up in its folder. */
  void setLocalPath(std::string path) { _localPath = std::move(path); }
  const std::string& localPath() const { return _localPath; }

  /**
   * Standalone: loads "config.xml" ("config_dev.xml" in development mode) from the application file's
   * folder, then opens a session of its own, which connects and signs in by itself.
   */
  void connect(platform::net::Loader& loader);
  /** Asks the session to connect again; nothing without a session. */
  void reconnect();
  /** Embedded: listens to the container's session from now on and counts itself connected. */
  void setExternalSfox(std::shared_ptr<Session> session);
  const std::shared_ptr<Session>& sfox() const { return _sfox; }
  /** The standalone session's connection record (filled from the settings). */
  const std::shared_ptr<framework::sfs::SmartfoxObject>& sfoxData() const { return _sfoxData; }
  bool connected() const { return _connected; }
  bool standAlone() const { return _standAlone; }
  /** The current hand's id; -1 until the first first-hand answer. */
  int gameID() const { return _gameID; }
  bool rankingRunning() const { return _rankingTimer.running(); }
  /** Why the last hand request failed; read by a wait that ends without a result. */
  const Failure& lastFailure() const { return _lastFailure; }

  /** The server error says the hand is open (15) or already drawn (17): asking again gets its state. */
  static bool handStands(int serverError);

  /** Every `premio` element of the current pay table. */
  static std::vector<pugi::xml_node> getPrizeData();
  /** Every `bet` child of every `bets` element of the current pay table. */
  static std::vector<pugi::xml_node> getBetLadder();

  /** Counts itself connected and asks for the stage information. */
  void getTablaPremios();
  /** Deals a hand at a position of the bet ladder. */
  void getFirstHand(int ladderIndex);
  /** Draws the current hand, replacing the cards of these codes (none: every card is held). */
  void getSecondHand(const std::vector<int>& discarded);
  /** Settles the double-or-nothing game of the current hand. */
  void setMiniJuegoResult(int stepsPlayed);
  void reportError(unsigned code);
  /** Stops the timer, stops listening to the session (which lives on) and drops every listener and wait. */
  void dispose();

  /**
   * Arms a one-shot wait for the answer to `command`, just before sending it. The handler gets the
   * checked record, or null when the request failed; it is called once.
   */
  WaitId awaitResponse(std::string command, ResponseHandler handler);
  void cancelResponse(WaitId id);

  /** A failure to show: an `Errors` code, a title and a text. */
  platform::signals::Signal<int, const std::string&, const std::string&> sigError;
  /** A standalone connection starts; a hand or mini-game request was sent. */
  platform::signals::Signal<> sigBusy;
  /** The first stage information is stored: play can begin. Dispatched once. */
  platform::signals::Signal<> sigCompleted;
  /** A stage information answer is stored (every one, the first included): the stage's room answers. */
  platform::signals::Signal<> sigStageInfo;
  /** A hand answer passed its checks. */
  platform::signals::Signal<const Response&> sigResponse;
  /** The standalone login answer held a user. */
  platform::signals::Signal<const std::shared_ptr<model::entities::UserData>&> sigLogin;
  /**
   * Standalone: the answer to the session's room join held the user, as the server keeps it once it knows
   * the run's language (a new player's name is given in it).
   */
  platform::signals::Signal<const std::shared_ptr<model::entities::UserData>&> sigJoinedUser;
  /** An answer carried the stage ranking. */
  platform::signals::Signal<const model::entities::RankingUserList&> sigRanking;
  /** A hand request of that command ended without a result (see the class comment). */
  platform::signals::Signal<const std::string&> sigRequestFailed;

 private:
  void startConnection();
  void sendStageInfo();
  void stageInfoInJoinedRoom();
  void sendHand(const std::string& command, Session::Params params);
  void onResponse(const Answer& answer);
  void onLogin(const Answer& answer);
  void onSessionError(const framework::events::QuentaEvent& event);
  void onSessionConnectionError(const framework::events::QuentaEvent& event);
  void onAdminMessage(const framework::events::QuentaEvent& event);
  void onModeratorMessage(const framework::events::QuentaEvent& event);
  void onRankingTick();
  /** What an answer does, by its command; answers of other commands are not the machine's. */
  using AnswerHandler = void (VideoPokerProxy::*)(const std::string& command, const Answer& answer);
  static const std::map<std::string, AnswerHandler, std::less<>>& answerTable();
  void onJoinRoom(const std::string& command, const Answer& answer);
  void onStageInfo(const std::string& command, const Answer& answer);
  void onReportError(const std::string& command, const Answer& answer);
  void askAgainForTable();
  void onHandAnswer(const std::string& command, const Answer& answer);
  void onErrorAnswer(const std::string& command, const Answer& answer);
  void dispatchRanking(const Answer& answer);
  void refuse(const std::string& command, const std::string& message);
  void fail(const std::string& command, int serverError = 0, bool answerLost = false);
  void listen(Session& session);
  void unlisten();

  bool _standAlone;
  platform::runtime::Scheduler& _scheduler;
  std::shared_ptr<Session> _sfox;
  std::shared_ptr<framework::sfs::SmartfoxObject> _sfoxData;
  std::string _localPath;
  bool _connected = false;
  int _gameID = -1;
  platform::runtime::Timer _rankingTimer;
  /** The hand commands sent and not yet answered, with the session's wait for each. */
  std::map<std::string, Session::WaitId> _outstanding;
  bool _sending = false;
  /** Waits for the room-joined notice that follows a join answer. */
  platform::signals::ListenerId _joinListener = 0;
  platform::signals::CommandWaits<Response> _waits;
  Failure _lastFailure;
  /** The first pay table has been stored (play could begin). */
  bool _completed = false;
  /** The last pay table did not parse (reported once until one does). */
  bool _tableFailed = false;
  platform::runtime::TaskId _tableRetry = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopoker::serverconn
