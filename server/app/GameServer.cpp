#include "server/app/GameServer.hpp"

#include <algorithm>
#include <variant>

#include "platform/base/Text.hpp"
#include "platform/sfs/protocol/ExtensionAnswer.hpp"
#include "platform/sfs/protocol/MessageDecoder.hpp"
#include "platform/sfs/protocol/SfsObject.hpp"
#include "server/accounts/AccountStore.hpp"
#include "server/world/RoomList.hpp"

namespace server::app {

using platform::base::Result;
using platform::base::Status;
using platform::sfs::protocol::ExtensionAnswer;
using platform::sfs::protocol::MessageDecoder;
using platform::sfs::protocol::RoomInfo;
using platform::sfs::protocol::SfsObject;
using platform::sfs::protocol::SystemMessage;

namespace {

SfsObject toRecord(const ext::Answer& answer) {
  SfsObject record;
  for (const auto& field : answer.fields()) {
    std::visit([&](const auto& v) { record.set(field.first, SfsObject::Value(v)); }, field.second);
  }
  return record;
}

std::unique_ptr<zone::ZoneExtension> makeZone(const platform::cipher::Aes128Ecb& cipher) {
  return std::make_unique<zone::ZoneExtension>(cipher);
}

}  // namespace

GameServer::GameServer(asio::io_context& io, storage::Database& database, core::Logger& log,
                       const core::WallClock& clock, platform::cipher::Aes128Ecb cipher, core::AnswerFormat format)
    : _log(log),
      _clock(clock),
      _cipher(std::move(cipher)),
      _format(format),
      _accounts(database, clock),
      _zone(nullptr),
      _dispatcher(_extensions, std::string(zone::ZoneExtension::NAME), _accounts, clock, log, _cipher),
      _listener(io, log) {
  auto zone = makeZone(_cipher);
  _zone = zone.get();
  (void)_extensions.add(std::move(zone));
  _actions = {{"verChk", &GameServer::verChk},       {"login", &GameServer::login},
              {"getRmList", &GameServer::getRmList}, {"autoJoin", &GameServer::autoJoin},
              {"joinRoom", &GameServer::joinRoom},   {"logout", &GameServer::logout}};
}

GameServer::~GameServer() { stop(); }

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

Result<std::uint16_t> GameServer::listen(const std::string& host, std::uint16_t port) {
  return _listener.listen(host, port, [this](asio::ip::tcp::socket socket) { accept(std::move(socket)); });
}

void GameServer::stop() {
  _listener.stop();
  closeConnections(std::nullopt);
}

void GameServer::accept(asio::ip::tcp::socket socket) {
  const std::uint64_t id = _nextConnectionId++;
  auto connection = std::make_shared<net::ClientConnection>(std::move(socket), id, *this, _log);
  Client client{connection, ext::Session{}};
  client.session.connectionId = id;
  _clients.emplace(id, std::move(client));
  _log.info("connection " + std::to_string(id) + " opened");
  connection->start();
}

std::string GameServer::label(const Client& client) const {
  return "connection " + std::to_string(client.session.connectionId);
}

void GameServer::onMessage(net::ClientConnection& connection, std::string message) {
  const auto it = _clients.find(connection.id());
  if (it == _clients.end()) {
    return;
  }
  Client& client = it->second;
  auto decoded = MessageDecoder::decodeFromClient(message);
  if (!decoded) {
    connection.close("malformed message: " + decoded.error().message);
    return;
  }
  if (auto* system = std::get_if<SystemMessage>(&*decoded)) {
    onSystem(client, *system);
  } else if (auto* request = std::get_if<platform::sfs::protocol::ExtensionRequest>(&*decoded)) {
    onRequest(client, *request);
  } else if (message.empty() || message.front() == '<' || message.front() == '{') {
    // Well-formed kinds a client may send but this server does not serve (a policy request, XML or JSON requests).
    _log.warn(label(client) + ": ignored a message (" + std::get<MessageDecoder::Ignored>(*decoded).what + ")");
  } else {
    connection.close("malformed message: no known format");
  }
}

void GameServer::onClosed(net::ClientConnection& connection) { _clients.erase(connection.id()); }

void GameServer::onSystem(Client& client, const SystemMessage& message) {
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
  auto outcome = _zone->login(message.zone, message.name, client.session, _accounts, _clock, _log);
  if (outcome.accountId != 0) {
    client.session.accountId = outcome.accountId;
    client.session.userName = "user" + std::to_string(outcome.accountId);
  }
  sendAnswer(client, outcome.answer, -1);
}

void GameServer::getRmList(Client& client, const SystemMessage&) {
  if (!client.session.signedIn()) {
    _log.warn(label(client) + ": room list asked before signing in");
    return;
  }
  std::vector<RoomInfo> rooms;
  for (const world::Room& room : world::RoomList::all()) {
    RoomInfo info;
    info.id = room.id;
    info.name = std::string(room.name);
    info.maxUsers = room.maxUsers;
    for (const auto& [id, other] : _clients) {
      info.userCount += other.session.roomId == room.id ? 1 : 0;
    }
    rooms.push_back(std::move(info));
  }
  client.connection->send(SystemMessage::rmList(rooms));
}

void GameServer::autoJoin(Client& client, const SystemMessage&) {
  if (!client.session.signedIn()) {
    client.connection->send(SystemMessage::joinKO("sign in first"));
    return;
  }
  moveTo(client, world::RoomList::autoJoinRoom());
}

void GameServer::joinRoom(Client& client, const SystemMessage&) {
  // Rooms are entered through the zone extension, which checks what the player may enter.
  _log.warn(label(client) + ": direct room join refused");
  client.connection->send(SystemMessage::joinKO("rooms are joined through the zone extension"));
}

void GameServer::logout(Client& client, const SystemMessage&) {
  client.session.accountId = 0;
  client.session.roomId = -1;
  client.session.userName.clear();
  client.connection->send(SystemMessage::logoutOK());
}

void GameServer::onRequest(Client& client, const platform::sfs::protocol::ExtensionRequest& request) {
  auto outgoing = _dispatcher.dispatch(client.session, request);
  if (!outgoing) {
    client.connection->close("malformed request: " + outgoing.error().message);
    return;
  }
  if (!_cutAfter.empty() && std::any_of(outgoing->answers.begin(), outgoing->answers.end(),
                                        [this](const ext::Answer& a) { return a.command() == _cutAfter; })) {
    client.connection->close("cut after " + _cutAfter + " by the administrator");
    _cutAfter.clear();
    return;
  }
  for (const ext::Answer& answer : outgoing->answers) {
    sendAnswer(client, answer, outgoing->fromRoom);
  }
  for (const auto& [accountId, answer] : outgoing->pushes) {
    for (auto& [id, other] : _clients) {
      if (other.session.accountId == accountId) {
        sendAnswer(other, answer, -1);
      }
    }
  }
  if (outgoing->moveTo) {
    moveTo(client, *outgoing->moveTo);
  }
}

void GameServer::sendAnswer(Client& client, const ext::Answer& answer, int fromRoom) {
  const SfsObject record = toRecord(answer);
  client.connection->send(_format == core::AnswerFormat::Json ? ExtensionAnswer::toJson(record, fromRoom)
                                                              : ExtensionAnswer::toXml(record, fromRoom));
}

void GameServer::moveTo(Client& client, const world::Room& room) {
  client.session.roomId = room.id;
  client.connection->send(SystemMessage::joinOK(room.id, -1, static_cast<int>(client.session.accountId),
                                                client.session.userName));
}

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

void GameServer::cutAfter(std::string command) { _cutAfter = std::move(command); }

int GameServer::push(std::int64_t accountId, const ext::Answer& answer) {
  int reached = 0;
  for (auto& [id, client] : _clients) {
    if (client.session.signedIn() && client.session.accountId == accountId) {
      sendAnswer(client, answer, -1);
      ++reached;
    }
  }
  _log.info(answer.command() + " pushed to " + std::to_string(reached) + " connection(s) of user " +
            std::to_string(accountId));
  return reached;
}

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
