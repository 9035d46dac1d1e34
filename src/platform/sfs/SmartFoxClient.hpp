#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/sfs/Transport.hpp"
#include "platform/sfs/protocol/MessageSplitter.hpp"
#include "platform/sfs/protocol/RoomInfo.hpp"
#include "platform/sfs/protocol/SfsObject.hpp"
#include "platform/signals/Signal.hpp"

namespace platform::sfs {

/** A room of the server's room list. */
using Room = protocol::RoomInfo;

/**
 * Our client of the SmartFoxServer 1.x socket protocol: NUL-ended UTF-8 messages over one TCP
 * connection, the system messages (version check, zone login, room list, auto-join, logout,
 * administrator and moderator messages) and extension messages in the string format, with
 * extension answers in XML or JSON decoded into one record of named fields.
 *
 * All notices are dispatched on the loop's thread from the transport's handlers. Any malformed
 * input (not UTF-8, unparsable, oversized) is logged and closes the connection, which then reports
 * as lost with the reason as its text; it never reaches a listener as data.
 */
class SmartFoxClient {
 public:
  /** The library's version text, and the API version the version check sends (dots removed). */
  static constexpr const char* VERSION = "1.5.8";
  static constexpr const char* API_VERSION = "158";
  static constexpr const char* API_OBSOLETE = "API are obsolete, please upgrade";

  explicit SmartFoxClient(std::unique_ptr<Transport> transport,
                          std::size_t maxMessage = protocol::MessageSplitter::kDefaultMaxMessage);
  ~SmartFoxClient();
  SmartFoxClient(const SmartFoxClient&) = delete;
  SmartFoxClient& operator=(const SmartFoxClient&) = delete;

  std::string getVersion() const { return VERSION; }
  bool debug() const { return _debug; }
  /** When on, every message sent and received goes to the debug trace (a login without its name and
   *  password). */
  void setDebug(bool on) { _debug = on; }

  /**
   * Connects and runs the version check; `sigConnection` tells the outcome. Ignored while connected.
   * A call during an attempt drops that attempt and starts over. Each call forgets rooms, the current
   * room and the user.
   */
  void connect(const std::string& ipAddress, int port);
  /** True from the server's acceptance of the version until the connection ends. */
  bool isConnected() const { return _connected; }
  /** "host:port" of the last connect. */
  std::string serverAddress() const { return _transport->peerAddress(); }
  /**
   * Closes the connection (or the attempt) and dispatches `sigConnectionLost` once, at once, with an
   * empty text. Nothing more is reported for that connection. Does nothing when there is none.
   */
  void disconnect();

  void login(std::string_view zone, std::string_view name, std::string_view password);
  void getRoomList();
  void autoJoin();
  /** Sends `%xt%ext%cmd%room%p1…%` (room -1: the current room). Only the "str" format exists here. */
  base::Status sendXtMessage(std::string_view extension, std::string_view command,
                             const std::vector<std::string>& params, std::string_view format = "str", int roomId = -1);

  /** The stored room of that name or id; null when the room list does not hold it. */
  const Room* getRoomByName(std::string_view name) const;
  const Room* getRoom(int id) const;
  const std::vector<Room>& rooms() const { return _rooms; }
  /** The current room's id; -1 when in no room. */
  int activeRoomId() const { return _activeRoomId; }
  const Room* getActiveRoom() const { return getRoom(_activeRoomId); }
  int myUserId() const { return _myUserId; }
  const std::string& myUserName() const { return _myUserName; }

  /** Outcome of `connect`: success, or failure with a text. */
  signals::Signal<bool, const std::string&> sigConnection;
  /** The open connection ended (by the server, the network, bad input or `disconnect`); text may be empty. */
  signals::Signal<const std::string&> sigConnectionLost;
  /** The server's own login answer: success with the name, or failure with its error text. */
  signals::Signal<bool, const std::string&> sigLogin;
  signals::Signal<> sigLogout;
  signals::Signal<> sigRoomListUpdate;
  /** A room was joined, asked for or not. */
  signals::Signal<const Room&> sigJoinRoom;
  signals::Signal<const std::string&> sigJoinRoomError;
  /** An extension answer: its record and its format ("xml", "json" or "str"). */
  signals::Signal<const protocol::SfsObject&, const std::string&> sigExtensionResponse;
  signals::Signal<const std::string&> sigAdminMessage;
  /** The text and the sender's user id (-1 when not known). */
  signals::Signal<const std::string&, int> sigModeratorMessage;

 private:
  void resetState();
  /** Sends one message; the debug trace shows `shown` in its place when that is given. */
  void send(const std::string& message, const std::string& shown = {});
  void onOpened(bool opened, const std::string& error);
  void onData(std::string_view bytes);
  void onClosed(const std::string& reason);
  void handle(const std::string& message);
  void fail(const std::string& reason);
  void mergeRooms(const std::vector<Room>& rooms);

  std::unique_ptr<Transport> _transport;
  protocol::MessageSplitter _splitter;
  bool _debug = false;
  bool _connected = false;
  std::vector<Room> _rooms;
  int _activeRoomId = -1;
  int _myUserId = -1;
  std::string _myUserName;
  // Bumped whenever the connection ends or restarts: messages read for an older one are dropped.
  std::uint64_t _generation = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::sfs
