/*
 * Turns a byte stream into a session with the game server: bytes go to the splitter, each whole
 * message is decoded, and handle updates the session's fields and dispatches the matching signal.
 * The session opens in steps: the transport connects, the version check goes out, and apiOK sets
 * _connected, before which other answers end the attempt. Listeners run in the middle of this and
 * may disconnect or reconnect, so state is changed before a signal goes out, and the generation
 * number tells leftover messages from current ones.
 */
#include "platform/sfs/SmartFoxClient.hpp"

#include <algorithm>
#include <variant>

#include "platform/runtime/Trace.hpp"
#include "platform/sfs/protocol/ExtensionRequest.hpp"
#include "platform/sfs/protocol/MessageDecoder.hpp"
#include "platform/sfs/protocol/ProtocolError.hpp"
#include "platform/sfs/protocol/SystemMessage.hpp"

namespace platform::sfs {

using protocol::MessageDecoder;
using protocol::SystemMessage;

namespace {

void trace(const std::string& line) { runtime::Trace::write("SmartFoxClient: " + line); }

}  // namespace

SmartFoxClient::SmartFoxClient(std::unique_ptr<Transport> transport, std::size_t maxMessage)
    : _transport(std::move(transport)), _splitter(maxMessage) {
  // The handlers hold a bare this, so the client must stay at one address, and its destructor
  // closes the transport to stop them.
  Transport::Handlers h;
  h.onConnect = [this](bool opened, const std::string& error) { onOpened(opened, error); };
  h.onData = [this](std::string_view bytes) { onData(bytes); };
  h.onClosed = [this](const std::string& reason) { onClosed(reason); };
  _transport->setHandlers(std::move(h));
}

// May run inside a signal, with onData further up the call stack; the shared flag tells that loop
// to stop.
SmartFoxClient::~SmartFoxClient() {
  *_alive = false;
  _transport->close();
}

void SmartFoxClient::resetState() {
  ++_generation;
  _connected = false;
  _splitter.reset();
  _rooms.clear();
  _activeRoomId = -1;
  _myUserId = -1;
  _myUserName.clear();
}

void SmartFoxClient::connect(const std::string& ipAddress, int port) {
  if (_connected) {
    if (_debug) trace("connect: already connected");
    return;
  }
  resetState();
  _transport->connect(ipAddress, port);
}

// Works during an attempt too, and then still reports through sigConnectionLost, not
// sigConnection. A closed transport stays silent, so the signal is dispatched here, and last, so
// that a listener can connect again at once.
void SmartFoxClient::disconnect() {
  if (!_connected && !_transport->isActive()) return;
  // Stops the loop in onData when a listener made this call: it noted generation 4, finds 5, and
  // leaves the remaining messages unhandled.
  ++_generation;
  _transport->close();
  _connected = false;
  _splitter.reset();
  _activeRoomId = -1;  // the room list itself is kept until the next connect
  _myUserId = -1;
  sigConnectionLost.dispatch(std::string());
}

void SmartFoxClient::send(const std::string& message, const std::string& shown) {
  auto framed = protocol::MessageSplitter::frame(message);
  if (!framed) {
    trace("not sent: " + framed.error().message);
    return;
  }
  if (_debug) trace("sent: " + (shown.empty() ? message : shown));
  _transport->send(std::move(*framed));
}

void SmartFoxClient::login(std::string_view zone, std::string_view name, std::string_view password) {
  // The login's name and password can sign in again as they stand: the trace shows neither.
  send(SystemMessage::login(zone, name, password), SystemMessage::login(zone, "***", "***"));
}

void SmartFoxClient::getRoomList() { send(SystemMessage::getRmList(_activeRoomId)); }

void SmartFoxClient::autoJoin() { send(SystemMessage::autoJoin(_activeRoomId)); }

// Refuses in the order format, connection, then whatever build finds wrong with the fields. The
// current room is itself -1 when none is joined, so -1 can still go out. An ok status means the
// request was built and handed on, not that the server has it.
base::Status SmartFoxClient::sendXtMessage(std::string_view extension, std::string_view command,
                                           const std::vector<std::string>& params, std::string_view format,
                                           int roomId) {
  if (format != "str") return base::Error{protocol::kUnsafeField, "only the string format is sent"};
  if (!_connected) return base::Error{protocol::kMalformedMessage, "not connected"};
  protocol::ExtensionRequest request{std::string(extension), std::string(command),
                                     roomId == -1 ? _activeRoomId : roomId, params};
  auto text = request.build();
  if (!text) return text.error();
  send(*text);
  return base::okStatus();
}

// The pointer goes into the room vector, so it holds only until the list next changes; copy the
// room to keep it.
const Room* SmartFoxClient::getRoomByName(std::string_view name) const {
  auto it = std::find_if(_rooms.begin(), _rooms.end(), [&](const Room& r) { return r.name == name; });
  return it == _rooms.end() ? nullptr : &*it;
}

const Room* SmartFoxClient::getRoom(int id) const {
  auto it = std::find_if(_rooms.begin(), _rooms.end(), [&](const Room& r) { return r.id == id; });
  return it == _rooms.end() ? nullptr : &*it;
}

void SmartFoxClient::onOpened(bool opened, const std::string& error) {
  if (!opened) {
    sigConnection.dispatch(false, "I/O Error: " + error);
    return;
  }
  // An open socket is not yet a connection to listeners: success is reported when apiOK arrives.
  send(SystemMessage::verChk(API_VERSION));
}

void SmartFoxClient::onData(std::string_view bytes) {
  if (auto fed = _splitter.feed(bytes); !fed) return fail(fed.error().message);
  const std::uint64_t generation = _generation;
  // This copy keeps the flag alive past the client. The loop must test it first, since the
  // generation and the splitter are members and are gone once a listener has destroyed the client.
  auto alive = _alive;
  // A listener may end or restart the connection, or drop the client; the rest is then not ours.
  while (*alive && generation == _generation && _splitter.hasMessage()) handle(_splitter.pop());
}

// _connected picks the signal, so it has to be read before resetState clears it.
void SmartFoxClient::onClosed(const std::string& reason) {
  if (!_connected) {
    // Closed before the version was accepted: the attempt failed, there was no connection to lose.
    resetState();
    sigConnection.dispatch(false, "I/O Error: " + (reason.empty() ? std::string("connection closed") : reason));
    return;
  }
  resetState();
  sigConnectionLost.dispatch(reason);
}

// Closing silences the transport, so onClosed is called directly to report the end. Its reset also
// moves the generation on, which ends the loop in onData.
void SmartFoxClient::fail(const std::string& reason) {
  trace("closing the connection: " + reason);
  _transport->close();
  onClosed(reason);
}

// Matches by id: a known room is replaced in place, a new one is appended, and a room absent from
// the update stays. Holding 1 and 2, an update with 2 and 3 leaves 1, the new 2, and 3.
void SmartFoxClient::mergeRooms(const std::vector<Room>& rooms) {
  for (const Room& r : rooms) {
    auto it = std::find_if(_rooms.begin(), _rooms.end(), [&](const Room& known) { return known.id == r.id; });
    if (it == _rooms.end())
      _rooms.push_back(r);
    else
      *it = r;
  }
}

void SmartFoxClient::handle(const std::string& message) {
  if (_debug) trace("received: " + message.substr(0, 2000));
  auto decoded = MessageDecoder::decodeFromServer(message);
  if (!decoded) return fail(decoded.error().message);
  if (auto* answer = std::get_if<protocol::ExtensionAnswer>(&*decoded)) {
    if (!_connected) return fail("extension answer before the version check");
    sigExtensionResponse.dispatch(answer->data, answer->format);
    return;
  }
  auto* sys = std::get_if<SystemMessage>(&*decoded);
  if (!sys) {
    if (_debug) trace("ignored: " + std::get<MessageDecoder::Ignored>(*decoded).what);
    return;
  }
  const std::string& a = sys->action;
  if (a == "apiOK") {
    // A repeated apiOK must not announce the same connection twice.
    if (_connected) return;
    _connected = true;
    sigConnection.dispatch(true, std::string());
  } else if (a == "apiKO") {
    ++_generation;
    _transport->close();  // nothing more can happen on a connection whose version was refused
    resetState();
    sigConnection.dispatch(false, API_OBSOLETE);
  } else if (!_connected) {
    fail("system message '" + a.substr(0, 20) + "' before the version check");
  } else if (a == "logOK") {
    _myUserId = sys->userId;
    _myUserName = sys->name;
    sigLogin.dispatch(true, sys->name);
    if (_connected) getRoomList();
  } else if (a == "logKO") {
    sigLogin.dispatch(false, sys->text);
  } else if (a == "rmList") {
    mergeRooms(sys->rooms);
    sigRoomListUpdate.dispatch();
  } else if (a == "joinOK") {
    // For an unlisted room a bare entry with its id is added, so the lookup below cannot return
    // null.
    if (!getRoom(sys->room)) {
      trace("joined room " + std::to_string(sys->room) + ", which the room list does not hold");
      _rooms.push_back(Room{sys->room, {}});
    }
    _activeRoomId = sys->room;
    // A copy, because a listener may disconnect and reconnect, which clears the room list while
    // the signal still passes the reference on.
    const Room joined = *getRoom(sys->room);
    sigJoinRoom.dispatch(joined);
  } else if (a == "joinKO") {
    sigJoinRoomError.dispatch(sys->text);
  } else if (a == "logout") {
    // Ends the login, not the connection: _connected stays true, so another login can follow on
    // the same socket.
    _rooms.clear();
    _activeRoomId = -1;
    _myUserId = -1;
    _myUserName.clear();
    sigLogout.dispatch();
  } else if (a == "dmnMsg") {
    sigAdminMessage.dispatch(sys->text);
  } else if (a == "modMsg") {
    sigModeratorMessage.dispatch(sys->text, sys->userId);
  } else if (_debug) {
    trace("ignored system message '" + a.substr(0, 20) + "'");
  }
}

}  // namespace platform::sfs
