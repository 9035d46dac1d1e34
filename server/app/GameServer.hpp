#pragma once

#include <asio/io_context.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"
#include "platform/cipher/Aes128Ecb.hpp"
#include "platform/sfs/protocol/ExtensionRequest.hpp"
#include "platform/sfs/protocol/SystemMessage.hpp"
#include "server/accounts/AccountStore.hpp"
#include "server/app/ExtensionDispatcher.hpp"
#include "server/core/Logger.hpp"
#include "server/core/ServerOptions.hpp"
#include "server/core/WallClock.hpp"
#include "server/ext/ExtensionRegistry.hpp"
#include "server/ext/Session.hpp"
#include "server/net/ClientConnection.hpp"
#include "server/net/Listener.hpp"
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
             platform::cipher::Aes128Ecb cipher, core::AnswerFormat format);
  ~GameServer() override;

  /** The zone extension is registered already; room extensions are added before `prepare`. */
  ext::ExtensionRegistry& extensions() { return _extensions; }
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
  const core::WallClock& clock() const { return _clock; }
  /** Closes the connections signed in as the account, or every connection when none is given. */
  int closeConnections(std::optional<std::int64_t> accountId);
  /**
   * The next request answered with this command is served (its changes are stored) and its
   * connection then closed instead of answered: an answer lost on the way, as a dropped network loses it.
   */
  void cutAfter(std::string command);

  void onMessage(net::ClientConnection& connection, std::string message) override;
  void onClosed(net::ClientConnection& connection) override;

 private:
  struct Client {
    std::shared_ptr<net::ClientConnection> connection;
    ext::Session session;
  };
  using SystemAction = void (GameServer::*)(Client&, const platform::sfs::protocol::SystemMessage&);

  void accept(asio::ip::tcp::socket socket);
  void onSystem(Client& client, const platform::sfs::protocol::SystemMessage& message);
  void onRequest(Client& client, const platform::sfs::protocol::ExtensionRequest& request);

  void verChk(Client& client, const platform::sfs::protocol::SystemMessage& message);
  void login(Client& client, const platform::sfs::protocol::SystemMessage& message);
  void getRmList(Client& client, const platform::sfs::protocol::SystemMessage& message);
  void autoJoin(Client& client, const platform::sfs::protocol::SystemMessage& message);
  void joinRoom(Client& client, const platform::sfs::protocol::SystemMessage& message);
  void logout(Client& client, const platform::sfs::protocol::SystemMessage& message);

  void sendAnswer(Client& client, const ext::Answer& answer, int fromRoom);
  void moveTo(Client& client, const world::Room& room);
  std::string label(const Client& client) const;

  core::Logger& _log;
  const core::WallClock& _clock;
  platform::cipher::Aes128Ecb _cipher;
  core::AnswerFormat _format;
  accounts::AccountStore _accounts;
  ext::ExtensionRegistry _extensions;
  zone::ZoneExtension* _zone;
  ExtensionDispatcher _dispatcher;
  net::Listener _listener;
  std::map<std::uint64_t, Client> _clients;
  std::map<std::string, SystemAction, std::less<>> _actions;
  std::uint64_t _nextConnectionId = 1;
  std::string _cutAfter;
};

}  // namespace server::app
