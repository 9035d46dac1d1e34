#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/EventDispatcher.hpp"
#include "framework/sfs/SmartfoxCustomEvent.hpp"
#include "framework/sfs/SmartfoxObject.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/sfs/SmartFoxClient.hpp"
#include "platform/sfs/protocol/SfsObject.hpp"
#include "platform/signals/CommandWaits.hpp"
#include "platform/signals/Signal.hpp"

namespace framework::sfs {

/**
 * One session on the shared game-server client: connects with timed retries, logs into the zone,
 * takes the zone extension's login answer, gets into the room it wants, sends enciphered extension
 * requests and hands every answer on. Progress and failures are `SmartfoxCustomEvent`s
 * (addEventListener); answers come on `sigLogin` (the accepted login answer) and `sigResponse`
 * (every other answer, error answers included).
 *
 * Destroying a session detaches it from the client: a session that was replaced reports nothing more.
 */
class SmartfoxConnection : public events::EventDispatcher {
 public:
  using Answer = platform::sfs::protocol::SfsObject;
  /** A request's parameters: texts, numbers or lists. `sendMessage` replaces each by its enciphered text. */
  using Params = std::vector<Answer::Value>;
  /** Ends a wait: the answer to the command (an error answer included), or null when none can come. */
  using AnswerHandler = std::function<void(const Answer* answer)>;
  using WaitId = std::uint64_t;

  /** Retry period of the connection attempts, in ms. */
  static constexpr int CONST_TIMEOUT_SFS = 10000;
  /** Retry ticks tolerated before the time-out is reported (it comes on the 7th, 70 s after the start). */
  static constexpr int MAX_LOGIN_ATTEMPS = 6;

  /**
   * Only the record counts: address and port are not used (the session connects to the record's).
   * Without a record the session stays inert; with one it starts connecting at once.
   */
  explicit SmartfoxConnection(std::string address = "", int port = -1,
                              std::shared_ptr<SmartfoxObject> record = nullptr);
  ~SmartfoxConnection() override;
  SmartfoxConnection(const SmartfoxConnection&) = delete;
  SmartfoxConnection& operator=(const SmartfoxConnection&) = delete;

  /**
   * Connects again, with a fresh retry count. Nothing when the client is connected and signed in; when
   * it is connected but its login was refused, the login goes again.
   */
  void reconnect();
  /** Whether the machine tutorial's completion is stored (1 under "IDS_TUTORIAL_STEP_" in "vpStandalone"). */
  static bool machineTutorialDone();
  /**
   * Detaches the session from the client but for the connection-lost notice, stops any retrying and
   * closes the connection; the one `ON_CONNECTION_ERROR` that follows reports it.
   */
  void disconnect();
  /**
   * Enciphers the command and, in the caller's own list, every parameter; sends them to the room
   * extension (`kind` "xt", the record's `roomToJoin`) or the zone extension ("zt"). Another kind
   * sends nothing. The format is the library's string format ("" means it too).
   */
  void sendMessage(const std::string& kind, const std::string& command, Params& params, const std::string& format = "");
  /** Asks the zone extension to move the client to the room of that name (it becomes `roomToJoin`). */
  void joinRoom(const std::string& name);
  void changeRoom(const std::string& name, bool join = true);
  /** The zone of this session's next login; sends nothing. */
  void changeZone(const std::string& name);
  /** Logs into the record's zone; the session calls it itself once connected. */
  void loginUser();

  /**
   * Waits for the next answer whose `_cmd` is command, once. An error answer to it ends the wait as
   * well (the handler sees its `_err`), and so do a lost connection and a request for it that could
   * not be sent (null answer), so a waiting caller is never left busy. Arm it before sending.
   */
  WaitId awaitAnswer(std::string command, AnswerHandler handler);
  void cancelAwait(WaitId id);

  /**
   * Whether an answer from the server is due now: a connection attempt is open, or the login answer,
   * the wanted room or an awaited answer is on its way. A caller on a virtual clock holds time still
   * while it is, so no time-out on that clock passes while a slow server answers.
   */
  bool awaitingServer() const { return _connecting || _loginWait != 0 || _joining || !_waits.empty(); }

  platform::sfs::SmartFoxClient& sfs() const;
  const std::shared_ptr<SmartfoxObject>& record() const { return _record; }

  /** Every extension answer but the login answer, in arrival order. */
  platform::signals::Signal<const Answer&> sigResponse;
  /** The accepted login answer. */
  platform::signals::Signal<const Answer&> sigLogin;

 private:
  void connect2SFS();
  void attachListeners();
  void detachListeners();
  void onRetryTick();
  /** The login answer is awaited for `CONST_TIMEOUT_SFS`; then the connection is closed and reported. */
  void awaitLogin();
  void stopLoginWait();
  void onLoginTimeout();
  void raise(const char* type, SmartfoxCustomEvent::Params params);
  void raiseMessage(const char* type, const std::string& key, const std::string& text);
  void endWaits(const std::string& command, bool all, const Answer* answer);

  void onConnection(bool success, const std::string& error);
  void onConnectionLost(const std::string& message);
  void onLogin(bool success, const std::string& text);
  void onLogout();
  void onRoomListUpdate();
  void onJoinRoom(const platform::sfs::Room& room);
  void onJoinRoomError(const std::string& error);
  void onExtensionResponse(const Answer& answer, const std::string& type);
  void onLoginFromExtension(const Answer& answer);
  void onAdminMessage(const std::string& message);
  void onModeratorMessage(const std::string& message, int sender);

  std::shared_ptr<SmartfoxObject> _record;
  std::unique_ptr<platform::runtime::Timer> _retryTimer;
  platform::runtime::TaskId _loginWait = 0;
  /** The login answer accepted the login, and the connection has not been lost since. */
  bool _signedIn = false;
  bool _listenersAttached = false;
  /** A connect was asked for and its outcome has not come yet. */
  bool _connecting = false;
  /** Signed in or asked for a room, and not yet in the wanted room. */
  bool _joining = false;
  platform::signals::CommandWaits<Answer> _waits;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace framework::sfs
