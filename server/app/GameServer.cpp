/*
 * Keeps the connected clients and carries each message from its arrival to its answer. onMessage
 * handles a message at once or holds it while its client waits for storage; logins and requests go
 * to the group commit as work plus a callback that sends the answer and then releases the held
 * messages. Callbacks keep a connection id and look the client up again, since it may have gone
 * meanwhile. The client map, sessions and room counts have no lock, so the methods and callbacks
 * using them must not run at the same time. prepare belongs before listen, so that storage is
 * ready for the first request.
 */
#include "server/app/GameServer.hpp"

#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <variant>

#include "platform/base/Text.hpp"
#include "server/accounts/AccountStore.hpp"
#include "server/app/AnswerMessage.hpp"
#include "server/ext/ServerErrors.hpp"
#include "server/world/RoomList.hpp"

namespace server::app {

using platform::base::Result;
using platform::base::Status;
using platform::sfs::protocol::RoomInfo;
using platform::sfs::protocol::SystemMessage;

namespace {

/** Enough threads for the sockets of a busy server, leaving most cores to the others. */
std::size_t ioThreadCount() { return std::clamp<std::size_t>(std::thread::hardware_concurrency() / 4, 1, 3); }

/**
 * Hands, the bulk of the load, gather into large groups; a player outside the stages (signing in, in the
 * lobby, entering a stage) waits on a loading screen or a window, and is served at once.
 */
storage::GroupCommit::Pace paceOf(const ext::Session& session) {
  // A lookup that finds no room counts as outside the stages, like a room without a stage.
  const world::Room* room = world::RoomList::byId(session.roomId);
  return room && room->stage ? storage::GroupCommit::Pace::Gathered : storage::GroupCommit::Pace::Prompt;
}

std::unique_ptr<zone::ZoneExtension> makeZone(const platform::cipher::Aes128Ecb& cipher) {
  return std::make_unique<zone::ZoneExtension>(cipher);
}

}  // namespace

// The dispatcher refers to this object's registry, accounts and cipher, and the hooks set below
// capture this, so the server has to stay at one address for its whole life.
GameServer::GameServer(asio::io_context& io, storage::Database& database, core::Logger& log,
                       const core::WallClock& clock, platform::cipher::Aes128Ecb cipher, core::AnswerFormat format,
                       core::ServerLimits limits)
    : _log(log),
      _clock(clock),
      _cipher(std::move(cipher)),
      _format(format),
      _limits(limits),
      _idleTimer(io),
      _accounts(database, clock),
      _commits(io, database, std::chrono::milliseconds(limits.storageWaitMs)),
      _zone(nullptr),
      _dispatcher(_extensions, std::string(zone::ZoneExtension::NAME), _accounts, clock, log, _cipher),
      _listener(io, log),
      _ioThreads(ioThreadCount()) {
  // A cipher's contexts serve one thread at a time: each I/O thread deciphers with a copy of its own.
  for (std::size_t i = 0; i < _ioThreads.count(); ++i) {
    // The parameter of this name has been moved from by now; the copy is made from the member.
    auto cipher = _cipher.copy();
    if (!cipher) throw std::runtime_error("the cipher cannot be copied: " + cipher.error().message);
    _readers.push_back(std::make_unique<RequestReader>(std::move(*cipher)));
    // The reader is held through a pointer, so its address stays valid while the vector grows.
    // Index i means the same thread in _links and in _ioThreads, which accept relies on.
    _links.push_back(std::make_shared<net::IoLink>(io, _ioThreads.context(i), *_readers.back()));
  }
  auto zone = makeZone(_cipher);
  // Taken before ownership moves to the registry; login calls the zone through this pointer.
  _zone = zone.get();
  _zone->setGuestGate([this](const ext::Session& session) { return allowGuest(session); });
  (void)_extensions.add(std::move(zone));
  _dispatcher.setRoomCheck([this](const world::Room& room) { return hasRoomFor(room); });
  // System actions by their name in the protocol. onSystem logs and ignores a name that is not in
  // this table.
  _actions = {{"verChk", &GameServer::verChk},       {"login", &GameServer::login},
              {"getRmList", &GameServer::getRmList}, {"autoJoin", &GameServer::autoJoin},
              {"joinRoom", &GameServer::joinRoom},   {"logout", &GameServer::logout}};
}

GameServer::~GameServer() {
  stop();
  // Every socket's close is posted to its thread by now; once they have run, the connections hold no socket.
  _ioThreads.join();
  // Dropped only after the join, when no I/O thread is running any more.
  for (const auto& link : _links) link->drop();
}

// The accounts' tables come first, then each extension's storage. The first failure ends the
// preparation, and an extension's error gets its name in front to tell which one failed.
Status GameServer::prepare() {
  if (auto schema = accounts::AccountStore::createSchema(_accounts.database()); !schema) {
    return schema;
  }
  for (ext::Extension* extension : _extensions.all()) {
    if (auto prepared = extension->prepareStorage(_accounts.database()); !prepared) {
      return platform::base::Error{prepared.error().code, extension->name() + ": " + prepared.error().message};
    }
  }
  return platform::base::okStatus();
}

// The idle watch starts only after a successful bind, so a failed listen leaves no timer waiting.
Result<std::uint16_t> GameServer::listen(const std::string& host, std::uint16_t port) {
  auto bound = _listener.listen(host, port, [this](asio::ip::tcp::socket socket) { accept(std::move(socket)); });
  if (bound) watchIdle();
  return bound;
}

// Each tick closes the idle clients and sets the timer for the next one. A cancelled wait arrives
// with an error and sets nothing, which ends the chain.
void GameServer::watchIdle() {
  _idleTimer.expires_after(std::chrono::seconds(1));
  _idleTimer.async_wait([this](std::error_code ec) {
    if (ec) return;
    closeIdle();
    watchIdle();
  });
}

// The loop needs the map to stay unchanged, so onClosed, which erases the client, must not run
// from inside close.
int GameServer::closeIdle() {
  const std::int64_t now = _clock.nowMs();
  int closed = 0;
  for (auto& [id, client] : _clients) {
    // Only incoming messages renew the time; sending to a client does not. With a time-out of
    // 30000 ms, a client last heard at 1000 is closed by the first check at 31000 or later.
    if (client.connection->isOpen() && now - client.lastHeardMs >= _limits.idleTimeoutMs) {
      _log.warn(label(client) + ": idle for " + std::to_string(_limits.idleTimeoutMs / 1000) + " s");
      client.connection->close("idle time-out");
      ++closed;
    }
  }
  return closed;
}

// The listener stops before the connections are closed, so that the set being closed no longer
// grows. The destructor calls this as well, so a second call must do no harm.
void GameServer::stop() {
  _idleTimer.cancel();
  _listener.stop();
  closeConnections(std::nullopt);
}

void GameServer::accept(asio::ip::tcp::socket socket) {
  // A closing connection keeps its place in the map, and so under the cap, until onClosed erases
  // it.
  if (_clients.size() >= static_cast<std::size_t>(_limits.maxConnections)) {
    // One line when the cap is reached and one when it is left, however many are refused meanwhile.
    if (_refusedAtCap++ == 0) {
      _log.warn("at the cap of " + std::to_string(_limits.maxConnections) + " connections: refusing new ones");
    }
    std::error_code ignored;
    socket.close(ignored);
    return;
  }
  // The socket moves to the I/O thread that will read and write it.
  const std::size_t thread = _ioThreads.next();
  asio::ip::tcp::socket handedOver(_ioThreads.context(thread));
  std::error_code ec;
  // A socket is tied to its context, so the descriptor is released from one socket and assigned to
  // another. The protocol is read first because assign needs it and a released socket can no
  // longer tell it.
  const auto protocol = socket.local_endpoint(ec).protocol();
  const int descriptor = ec ? -1 : socket.release(ec);
  if (!ec) handedOver.assign(protocol, descriptor, ec);
  if (ec) {
    // Between release and a successful assign no socket owns the descriptor, so it has to be
    // closed by hand. If the release never happened, descriptor is -1 and the old socket still
    // closes its own.
    if (descriptor >= 0 && !handedOver.is_open()) ::close(descriptor);
    _log.warn("a new connection could not be handed to its thread: " + ec.message());
    return;
  }
  // Ids only count up, so a late callback with the id of a closed connection finds nothing instead
  // of another client.
  const std::uint64_t id = _nextConnectionId++;
  auto connection = std::make_shared<net::ClientConnection>(std::move(handedOver), _links[thread], id, *this, _log,
                                                            _limits.maxOutgoingBytes);
  Client client{connection, ext::Session{}, _clock.nowMs(), 0};
  client.session.connectionId = id;
  _clients.emplace(id, std::move(client));
  _log.info("connection " + std::to_string(id) + " opened");
  // Started after the client is in the map, because onMessage drops messages from an id it cannot
  // find.
  connection->start();
}

std::string GameServer::label(const Client& client) const {
  return "connection " + std::to_string(client.session.connectionId);
}

void GameServer::onMessage(net::ClientConnection& connection, std::unique_ptr<net::Inbound> message) {
  const auto it = _clients.find(connection.id());
  if (it == _clients.end()) {
    return;
  }
  Client& client = it->second;
  // Renewed before the message is possibly held, so a client that keeps sending while it waits for
  // storage does not count as idle.
  client.lastHeardMs = _clock.nowMs();
  // Every message comes from this connection's reader, a RequestReader.
  std::unique_ptr<IncomingMessage> incoming(static_cast<IncomingMessage*>(message.release()));
  if (client.awaitingStorage) {
    // Served in order once the waiting request is answered.
    if (client.held.size() >= _limits.heldMessages) {
      _log.warn(label(client) + ": more than " + std::to_string(_limits.heldMessages) +
                " messages sent while a request waited for storage");
      connection.close("too many messages while a request waited");
      return;
    }
    client.held.push_back(std::move(incoming));
    return;
  }
  handle(client, *incoming);
}

void GameServer::handle(Client& client, IncomingMessage& message) {
  if (auto* request = std::get_if<DecipheredRequest>(&message.content)) {
    onRequest(client, std::move(*request));
  } else if (auto* system = std::get_if<SystemMessage>(&message.content)) {
    onSystem(client, *system);
  } else if (auto* ignored = std::get_if<IncomingMessage::Ignored>(&message.content)) {
    _log.warn(label(client) + ": ignored a message (" + ignored->what + ")");
  } else {
    // std::get throws if the content is anything but Malformed, so a new kind of content needs its
    // own branch above.
    client.connection->close(std::get<IncomingMessage::Malformed>(message.content).reason);
  }
}

// Serves the held messages in the order they came. The client is looked up on every turn, as
// handling a message may have changed or removed it.
void GameServer::releaseHeld(std::uint64_t connectionId) {
  for (;;) {
    const auto it = _clients.find(connectionId);
    if (it == _clients.end()) return;
    Client& client = it->second;
    if (client.awaitingStorage || client.held.empty() || !client.connection->isOpen()) return;
    // Taken off the queue before it is handled, so it cannot be served twice. If it starts a new
    // wait, the loop ends on its next turn: of a held request followed by a logout, the logout
    // stays queued until the request is answered.
    const std::unique_ptr<IncomingMessage> message = std::move(client.held.front());
    client.held.pop_front();
    handle(client, *message);
  }
}

void GameServer::store(storage::GroupCommit::Work work, storage::GroupCommit::Done done,
                       storage::GroupCommit::Undo undo, storage::GroupCommit::Pace pace) {
  _commits.submit(std::move(work), std::move(done), undo, pace);
}

void GameServer::pushStored(std::int64_t accountId, std::function<Result<ext::Answer>()> change,
                            std::function<void(const Result<int>&)> done) {
  // Shared by the two callbacks, which run at different times: the first writes the answer, the
  // second reads it. It starts as an error because a Result needs a content before the change has
  // run.
  auto answer = std::make_shared<Result<ext::Answer>>(platform::base::Error{ext::GENERAL_ERROR, "not run"});
  store(
      [change = std::move(change), answer]() -> Status {
        *answer = change();
        return answer->ok() ? platform::base::okStatus() : Status(answer->error());
      },
      [this, accountId, answer, done = std::move(done)](const Status& stored) {
        if (!stored) return done(stored.error());
        // Reached only when the change gave an answer and it was stored, so both dereferences
        // hold: one opens the shared pointer, the other the Result. A failed change is never
        // pushed.
        done(push(accountId, **answer));
      });
}

void GameServer::onClosed(net::ClientConnection& connection) {
  if (const auto it = _clients.find(connection.id()); it != _clients.end()) {
    // Before the erase, since the room number to count down is in the client's session.
    leaveRoom(it->second);
    _clients.erase(it);
  }
  if (_refusedAtCap > 0 && _clients.size() < static_cast<std::size_t>(_limits.maxConnections)) {
    _log.info("below the connection cap again; " + std::to_string(_refusedAtCap) + " connection(s) were refused");
    _refusedAtCap = 0;
  }
  _listener.resume();
}

void GameServer::leaveRoom(Client& client) {
  if (client.session.roomId >= 0) {
    // A room without players has no entry, and usersIn reads a missing one as 0.
    if (--_roomUsers[client.session.roomId] <= 0) _roomUsers.erase(client.session.roomId);
  }
  // Makes a second call do nothing: a client that logs out and then disconnects is counted down
  // once.
  client.session.roomId = -1;
}

int GameServer::usersIn(const world::Room& room) const {
  const auto it = _roomUsers.find(room.id);
  return it == _roomUsers.end() ? 0 : it->second;
}

bool GameServer::hasRoomFor(const world::Room& room) const {
  // The smaller limit holds. With 50 for the room and 40 for the server, the 40th player enters
  // (39 < 40) and the 41st does not.
  return usersIn(room) < std::min(room.maxUsers, _limits.roomUsers);
}

// Two limits apply: new guests over the whole life of one connection, and new guests of all
// connections within the last 60 seconds.
Status GameServer::allowGuest(const ext::Session& session) {
  const auto it = _clients.find(session.connectionId);
  if (it == _clients.end()) {
    return platform::base::Error{ext::LOGIN_ERROR, "no such connection"};
  }
  // Times are appended in order of arrival, so expired ones are taken from the front. At 100000 an
  // entry of 40000 goes and one of 40001 stays.
  const std::int64_t now = _clock.nowMs();
  while (!_recentGuestsMs.empty() && now - _recentGuestsMs.front() >= 60'000) _recentGuestsMs.pop_front();
  if (it->second.guestsCreated >= _limits.guestsPerConnection) {
    _log.warn(label(it->second) + ": guest refused, " + std::to_string(_limits.guestsPerConnection) +
              " already created on this connection");
    return platform::base::Error{ext::LOGIN_ERROR, "too many new guests from this connection"};
  }
  if (_recentGuestsMs.size() >= static_cast<std::size_t>(_limits.guestsPerMinute)) {
    _log.warn(label(it->second) + ": guest refused, " + std::to_string(_limits.guestsPerMinute) +
              " already created in the last minute");
    return platform::base::Error{ext::LOGIN_ERROR, "too many new guests; try again in a minute"};
  }
  // Counted on permission: a refused attempt uses up neither limit, and an allowed one counts even
  // if the login fails later. Logging out does not reset the connection's count.
  ++it->second.guestsCreated;
  _recentGuestsMs.push_back(now);
  return platform::base::okStatus();
}

void GameServer::onSystem(Client& client, const SystemMessage& message) {
  // Extension requests do not pass through here, but they need a sign-in, and the login action
  // does pass, so the version check comes before both.
  if (!client.session.versionChecked && message.action != "verChk") {
    client.connection->close("\"" + message.action + "\" before the version check");
    return;
  }
  const auto action = _actions.find(message.action);
  if (action == _actions.end()) {
    _log.warn(label(client) + ": ignored the system action \"" + message.action + "\"");
    return;
  }
  (this->*(action->second))(client, message);
}

void GameServer::verChk(Client& client, const SystemMessage& message) {
  const std::string& text = message.version;
  const auto read = platform::base::parseNumber<int>(text);
  if (!read) {
    client.connection->close("malformed version check");
    return;
  }
  const int version = *read;
  if (version < kMinVersion) {
    _log.warn(label(client) + ": client version " + text + " refused");
    // The connection stays open but unchecked: the client may send another version check, while
    // any other system action closes it.
    client.connection->send(SystemMessage::apiKO());
    return;
  }
  client.session.versionChecked = true;
  client.connection->send(SystemMessage::apiOK());
}

void GameServer::login(Client& client, const SystemMessage& message) {
  if (client.session.signedIn()) {
    ext::Answer answer("loginReturn");
    answer.text("err", "already signed in");
    sendAnswer(client, answer, -1);
    return;
  }
  // A login may create or update the account: it is answered once that is durable.
  const std::uint64_t id = client.session.connectionId;
  // The work fills this in and the callback reads it, possibly after this function has returned,
  // hence the shared pointer.
  auto outcome = std::make_shared<std::optional<zone::ZoneExtension::LoginOutcome>>();
  // Set before the work is submitted, because the callback clears it; set afterwards, it could
  // stay on and hold the client's messages for good.
  client.awaitingStorage = true;
  store(
      [this, id, message, outcome]() -> Status {
        // If the client has gone before the work runs, the zone's login is not called and no
        // account is touched.
        const auto it = _clients.find(id);
        if (it == _clients.end()) return platform::base::okStatus();
        *outcome =
            _zone->login(message.zone, message.name, message.password, it->second.session, _accounts, _clock, _log);
        return platform::base::okStatus();
      },
      [this, id, outcome](const Status& stored) {
        const auto it = _clients.find(id);
        if (it == _clients.end()) return;
        Client& client = it->second;
        client.awaitingStorage = false;
        // Also when the group could not begin and the login never ran.
        if (!stored) {
          _log.error(label(client) + ": login not stored: " + stored.error().message);
          *outcome = zone::ZoneExtension::loginNotStored();
        }
        if (!*outcome) return;
        // An account id of 0 means that the login gave no player. The session then stays signed
        // out, and the answer still goes out to tell why.
        if ((*outcome)->accountId != 0) {
          client.session.accountId = (*outcome)->accountId;
          client.session.userName = "user" + std::to_string((*outcome)->accountId);
        }
        sendAnswer(client, std::move((*outcome)->answer), -1);
        // Last on purpose: held messages are then served with the new session, and their answers
        // follow the login's.
        releaseHeld(id);
      },
      // The login keeps its change whole in its own transaction. The player waits on the loading screen.
      storage::GroupCommit::Undo::ByTheWork, storage::GroupCommit::Pace::Prompt);
}

void GameServer::getRmList(Client& client, const SystemMessage&) {
  if (!client.session.signedIn()) {
    // Gets no reply at all, unlike autoJoin, which answers a client that is not signed in.
    _log.warn(label(client) + ": room list asked before signing in");
    return;
  }
  std::vector<RoomInfo> rooms;
  for (const world::Room& room : world::RoomList::all()) {
    RoomInfo info;
    info.id = room.id;
    info.name = std::string(room.name);
    info.maxUsers = room.maxUsers;
    info.userCount = usersIn(room);
    rooms.push_back(std::move(info));
  }
  client.connection->send(SystemMessage::rmList(rooms));
}

void GameServer::autoJoin(Client& client, const SystemMessage&) {
  if (!client.session.signedIn()) {
    client.connection->send(SystemMessage::joinKO("sign in first"));
    return;
  }
  const world::Room& room = world::RoomList::autoJoinRoom();
  // A client already in this room is part of its count, so a full room must not turn it away.
  // moveTo then takes it out and counts it in again, leaving the number as it was.
  if (client.session.roomId != room.id && !hasRoomFor(room)) {
    _log.warn(label(client) + ": room " + std::string(room.name) + " is full");
    client.connection->send(SystemMessage::joinKO("the room is full"));
    return;
  }
  moveTo(client, room);
}

void GameServer::joinRoom(Client& client, const SystemMessage&) {
  // Rooms are entered through the zone extension, which checks what the player may enter.
  _log.warn(label(client) + ": direct room join refused");
  client.connection->send(SystemMessage::joinKO("rooms are joined through the zone extension"));
}

// Ends the sign-in but not the connection. The version check stays valid, so the client can log in
// again without repeating it.
void GameServer::logout(Client& client, const SystemMessage&) {
  client.session.accountId = 0;
  leaveRoom(client);
  client.session.userName.clear();
  client.connection->send(SystemMessage::logoutOK());
}

void GameServer::onRequest(Client& client, DecipheredRequest request) {
  // The answers go out once the request's change is durable; until then the connection's next messages wait.
  // Each callback holds the request alone, so that neither takes an allocation of its own.
  auto pending =
      std::make_shared<PendingRequest>(PendingRequest{this, client.session.connectionId, std::move(request), {}});
  client.awaitingStorage = true;
  // serve leaves its result in pending->outgoing and answer sends it, so the two share the one
  // object.
  store([pending]() -> Status { return pending->server->serve(*pending); },
        [pending](const Status& stored) { pending->server->answer(*pending, stored); },
        // The dispatcher runs each handler in its own transaction.
        storage::GroupCommit::Undo::ByTheWork, paceOf(client.session));
}

// Gives ok for a refused request too: the refusal is already an error answer in outgoing, while an
// error status would be treated as a storage failure and replace that answer. A client that has
// gone is not served.
Status GameServer::serve(PendingRequest& pending) {
  const auto it = _clients.find(pending.connectionId);
  if (it != _clients.end()) pending.outgoing = _dispatcher.dispatch(it->second.session, pending.request);
  return platform::base::okStatus();
}

void GameServer::answer(PendingRequest& pending, const Status& stored) {
  const auto it = _clients.find(pending.connectionId);
  if (it == _clients.end()) return;
  Client& client = it->second;
  client.awaitingStorage = false;
  // Whatever the handler queued describes a change that was not kept, so its answers, pushes and
  // room move are all replaced by one error answer.
  if (!stored) {
    // Also when the group could not begin and the request never ran.
    pending.outgoing = notStored(client, pending.request.request, stored.error());
  }
  deliver(client, pending.outgoing);
  releaseHeld(pending.connectionId);
}

// Uses the code and text of the dispatcher's own answer to a storage failure, so the client sees
// the same whether the handler or the commit failed. The real reason goes to the log.
Outgoing GameServer::notStored(const Client& client, const ext::Request& request, const platform::base::Error& error) {
  _log.error(label(client) + ": " + request.command + " not stored: " + error.message);
  Outgoing failed;
  failed.fromRoom = request.extension == zone::ZoneExtension::NAME ? -1 : client.session.roomId;
  failed.command = request.command;
  failed.answers.push_back(
      ext::Answer::error(request.command, ext::DATABASE_ERROR, "the server could not complete the request"));
  return failed;
}

// Answers go first, then pushes, then the room move, so the client has its answer before it hears
// of a new room.
void GameServer::deliver(Client& client, Outgoing& outgoing) {
  // Works once for the whole server: the first client due an answer to this command is closed
  // before anything is sent, its pushes and move are dropped too, and the setting is cleared. The
  // request's change is stored by then.
  if (!_cutAfter.empty() && std::any_of(outgoing.answers.begin(), outgoing.answers.end(),
                                        [this](const ext::Answer& a) { return a.command() == _cutAfter; })) {
    client.connection->close("cut after " + _cutAfter + " by the administrator");
    _cutAfter.clear();
    return;
  }
  for (ext::Answer& answer : outgoing.answers) {
    sendAnswer(client, std::move(answer), outgoing.fromRoom);
  }
  for (const auto& [accountId, answer] : outgoing.pushes) {
    for (auto& [id, other] : _clients) {
      // One account may be signed in on several connections, the sender's own included; each gets
      // a copy.
      if (other.session.accountId == accountId) {
        sendAnswer(other, answer, -1);
      }
    }
  }
  if (outgoing.moveTo) {
    moveTo(client, *outgoing.moveTo);
  }
}

// The answer is taken by value because the message keeps it until its text is written on the I/O
// thread. Callers that are done with theirs move it in; pushes to several connections copy it.
void GameServer::sendAnswer(Client& client, ext::Answer answer, int fromRoom) {
  client.connection->send(std::make_unique<AnswerMessage>(std::move(answer), fromRoom, _format));
}

// Leaving first keeps a client counted in one room at most. Capacity is not checked here: autoJoin
// does it before calling, and an extension's handler has hasRoomFor.
void GameServer::moveTo(Client& client, const world::Room& room) {
  leaveRoom(client);
  client.session.roomId = room.id;
  ++_roomUsers[room.id];
  client.connection->send(
      SystemMessage::joinOK(room.id, -1, static_cast<int>(client.session.accountId), client.session.userName));
}

// The number given back counts the signed-in connections the message was queued for, not those
// that received it.
int GameServer::sendAdminMessage(std::string_view text) {
  int reached = 0;
  for (auto& [id, client] : _clients) {
    if (client.session.signedIn()) {
      client.connection->send(SystemMessage::dmnMsg(text));
      ++reached;
    }
  }
  _log.info("administrator message sent to " + std::to_string(reached) + " connection(s)");
  return reached;
}

int GameServer::sendModeratorMessage(std::string_view text) {
  int reached = 0;
  for (auto& [id, client] : _clients) {
    if (client.session.signedIn()) {
      client.connection->send(SystemMessage::modMsg(text, -1, client.session.roomId));
      ++reached;
    }
  }
  _log.info("moderator message sent to " + std::to_string(reached) + " connection(s)");
  return reached;
}

// A new command replaces the one waiting, and an empty one turns the cut off.
void GameServer::cutAfter(std::string command) { _cutAfter = std::move(command); }

int GameServer::push(std::int64_t accountId, const ext::Answer& answer) {
  int reached = 0;
  for (auto& [id, client] : _clients) {
    // logout sets the account id to 0, so without the sign-in test a push to user 0 would match
    // signed-out sessions.
    if (client.session.signedIn() && client.session.accountId == accountId) {
      sendAnswer(client, answer, -1);
      ++reached;
    }
  }
  _log.info(answer.command() + " pushed to " + std::to_string(reached) + " connection(s) of user " +
            std::to_string(accountId));
  return reached;
}

// Without an account id all connections match. Those closed already are not counted again, though
// they stay in the map until onClosed removes them.
int GameServer::closeConnections(std::optional<std::int64_t> accountId) {
  int closed = 0;
  for (auto& [id, client] : _clients) {
    if (client.connection->isOpen() && (!accountId || client.session.accountId == *accountId)) {
      client.connection->close("closed by the administrator");
      ++closed;
    }
  }
  return closed;
}

}  // namespace server::app
