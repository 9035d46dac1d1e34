#pragma once

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/Result.hpp"
#include "platform/cipher/Aes128Ecb.hpp"
#include "platform/sfs/protocol/ExtensionRequest.hpp"
#include "platform/sfs/protocol/SystemMessage.hpp"
#include "server/accounts/AccountStore.hpp"
#include "server/app/ExtensionDispatcher.hpp"
#include "server/app/RequestReader.hpp"
#include "server/core/Logger.hpp"
#include "server/core/ServerLimits.hpp"
#include "server/core/ServerOptions.hpp"
#include "server/core/WallClock.hpp"
#include "server/ext/ExtensionRegistry.hpp"
#include "server/ext/Session.hpp"
#include "server/net/ClientConnection.hpp"
#include "server/net/IoThreads.hpp"
#include "server/net/Listener.hpp"
#include "server/storage/GroupCommit.hpp"
#include "server/zone/ZoneExtension.hpp"

namespace server::app {

/**
 * The game server: accepts clients on loopback, speaks the socket protocol's system messages (version
 * check, zone login, room list, auto-join, logout), hands extension requests to the dispatcher and
 * sends what comes back. Every byte from a socket is hostile: a message that does not decode, or that
 * breaks the order of the protocol, closes that connection only.
 */
class GameServer final : public net::ConnectionHandler {
 public:
  /** Oldest client version accepted in the version check. */
  static constexpr int kMinVersion = 140;

  GameServer(asio::io_context& io, storage::Database& database, core::Logger& log, const core::WallClock& clock,
             platform::cipher::Aes128Ecb cipher, core::AnswerFormat format, core::ServerLimits limits = {});
  ~GameServer() override;

  /** The zone extension is registered already; room extensions are added before `prepare`. */
  ext::ExtensionRegistry& extensions() { return _extensions; }
  /** The zone's extension, for the social network's token check and friends. */
  zone::ZoneExtension& zone() { return *_zone; }
  const platform::cipher::Aes128Ecb& cipher() const { return _cipher; }
  /** Creates the tables of the server and of every extension. */
  platform::base::Status prepare();
  /** Gives the bound port. */
  platform::base::Result<std::uint16_t> listen(const std::string& host, std::uint16_t port);
  /** Stops accepting and closes every connection. */
  void stop();

  // Controls of the administrator (and of tests). Each gives the number of connections reached.
  int sendAdminMessage(std::string_view text);
  int sendModeratorMessage(std::string_view text);
  /** Sends an unasked zone message to the connections signed in as the account. */
  int push(std::int64_t accountId, const ext::Answer& answer);
  accounts::AccountStore& accounts() { return _accounts; }
  /**
   * Runs a change to storage in the next group commit (see `storage::GroupCommit`); `done` hears on the
   * loop once it is durable or lost. Everything that writes goes this way while the server listens.
   */
  void store(storage::GroupCommit::Work work, storage::GroupCommit::Done done,
             storage::GroupCommit::Undo undo = storage::GroupCommit::Undo::Savepoint,
             storage::GroupCommit::Pace pace = storage::GroupCommit::Pace::Gathered);
  /**
   * Stores the change that makes an unasked zone message (a payment, a reward) and, once it is durable,
   * pushes the message to the account's connections; `done` hears how many were reached, or the error.
   */
  void pushStored(std::int64_t accountId, std::function<platform::base::Result<ext::Answer>()> change,
                  std::function<void(const platform::base::Result<int>&)> done);
  const core::WallClock& clock() const { return _clock; }
  /** Closes the connections signed in as the account, or every connection when none is given. */
  int closeConnections(std::optional<std::int64_t> accountId);
  /**
   * The next request answered with this command is served (its changes are stored) and its
   * connection then closed instead of answered: an answer lost on the way, as a dropped network loses it.
   */
  void cutAfter(std::string command);
  /** Closes the connections that sent nothing for the idle time-out; runs every second while listening. */
  int closeIdle();
  std::size_t connectionCount() const { return _clients.size(); }

  void onMessage(net::ClientConnection& connection, std::unique_ptr<net::Inbound> message) override;
  void onClosed(net::ClientConnection& connection) override;

 private:
  struct Client {
    std::shared_ptr<net::ClientConnection> connection;
    ext::Session session;
    std::int64_t lastHeardMs = 0;
    int guestsCreated = 0;
    /** A request of this connection waits for its group's commit; what it sends meanwhile is held. */
    bool awaitingStorage = false;
    std::deque<std::unique_ptr<IncomingMessage>> held;
  };
  /** An extension request from its arrival to its answer. */
  struct PendingRequest {
    GameServer* server;
    std::uint64_t connectionId;
    DecipheredRequest request;
    Outgoing outgoing;
  };
  using SystemAction = void (GameServer::*)(Client&, const platform::sfs::protocol::SystemMessage&);

  void accept(asio::ip::tcp::socket socket);
  void handle(Client& client, IncomingMessage& message);
  /** Serves what the connection sent while its request waited, until one waits again. */
  void releaseHeld(std::uint64_t connectionId);
  void deliver(Client& client, Outgoing& outgoing);
  /** The error answer of a request whose change could not be stored. */
  Outgoing notStored(const Client& client, const ext::Request& request, const platform::base::Error& error);
  void onSystem(Client& client, const platform::sfs::protocol::SystemMessage& message);
  void onRequest(Client& client, DecipheredRequest request);
  /** Runs the request in its group; what it sends waits in it for the group's sync. */
  platform::base::Status serve(PendingRequest& pending);
  void answer(PendingRequest& pending, const platform::base::Status& stored);

  void verChk(Client& client, const platform::sfs::protocol::SystemMessage& message);
  void login(Client& client, const platform::sfs::protocol::SystemMessage& message);
  void getRmList(Client& client, const platform::sfs::protocol::SystemMessage& message);
  void autoJoin(Client& client, const platform::sfs::protocol::SystemMessage& message);
  void joinRoom(Client& client, const platform::sfs::protocol::SystemMessage& message);
  void logout(Client& client, const platform::sfs::protocol::SystemMessage& message);

  void sendAnswer(Client& client, ext::Answer answer, int fromRoom);
  void moveTo(Client& client, const world::Room& room);
  std::string label(const Client& client) const;
  void leaveRoom(Client& client);
  int usersIn(const world::Room& room) const;
  bool hasRoomFor(const world::Room& room) const;
  platform::base::Status allowGuest(const ext::Session& session);
  void watchIdle();

  core::Logger& _log;
  const core::WallClock& _clock;
  platform::cipher::Aes128Ecb _cipher;
  core::AnswerFormat _format;
  core::ServerLimits _limits;
  asio::steady_timer _idleTimer;
  accounts::AccountStore _accounts;
  storage::GroupCommit _commits;
  ext::ExtensionRegistry _extensions;
  zone::ZoneExtension* _zone;
  ExtensionDispatcher _dispatcher;
  net::Listener _listener;
  /** Reads and writes the sockets; outlives the connections, whose sockets are its own. */
  net::IoThreads _ioThreads;
  /** One of each for each I/O thread, by its index. */
  std::vector<std::unique_ptr<RequestReader>> _readers;
  std::vector<std::shared_ptr<net::IoLink>> _links;
  std::unordered_map<std::uint64_t, Client> _clients;
  std::map<std::string, SystemAction, std::less<>> _actions;
  std::uint64_t _nextConnectionId = 1;
  std::string _cutAfter;
  /** Players in each room, by room id. */
  std::map<int, int> _roomUsers;
  /** When the guests of the last minute were created. */
  std::deque<std::int64_t> _recentGuestsMs;
  /** Connections refused since the cap was last reached. */
  std::uint64_t _refusedAtCap = 0;
};

}  // namespace server::app
