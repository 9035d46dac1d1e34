#pragma once

#include <array>
#include <asio/ip/tcp.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sfs/protocol/MessageSplitter.hpp"
#include "server/core/Logger.hpp"

namespace server::net {

class ClientConnection;

/** Receives what arrives on the connections. Called on the server's thread, never inside `send`/`close`. */
class ConnectionHandler {
 public:
  virtual ~ConnectionHandler() = default;
  /** One whole message, without its NUL; not yet decoded. */
  virtual void onMessage(ClientConnection& connection, std::string message) = 0;
  /** The connection is closed, by either side; called exactly once. */
  virtual void onClosed(ClientConnection& connection) = 0;
};

/**
 * One client socket: NUL-framed messages in and out, a bound on the size of one incoming message, one
 * write in flight and a bounded buffer behind it. What is sent in one turn of the loop goes out in one
 * write. Bad framing closes the connection with a log line. Owned by
 * itself (shared) while reads or writes are pending.
 */
class ClientConnection : public std::enable_shared_from_this<ClientConnection> {
 public:
  /** No request is near this; answers are not limited by it. */
  static constexpr std::size_t kMaxRequest = 64 * 1024;

  /** A client that leaves more than `maxOutgoingBytes` unread is closed. */
  ClientConnection(asio::ip::tcp::socket socket, std::uint64_t id, ConnectionHandler& handler, core::Logger& log,
                   std::size_t maxOutgoingBytes);

  void start();
  /**
   * Queues a message; a NUL is added. Nothing happens once the connection is closed; a message that
   * would take the queue over its bound closes the connection instead.
   */
  void send(std::string_view message);
  /** Closes at once, logging why; pending writes are dropped. */
  void close(std::string_view reason);
  bool isOpen() const { return !_closed; }
  std::uint64_t id() const { return _id; }

 private:
  void readMore();
  void onRead(std::size_t length);
  /** Writes what was queued, unless a write is in flight (its end writes it). */
  void flush();
  void finish(std::string_view reason);

  asio::ip::tcp::socket _socket;
  std::uint64_t _id;
  ConnectionHandler& _handler;
  core::Logger& _log;
  platform::sfs::protocol::MessageSplitter _splitter{kMaxRequest};
  std::array<char, 4096> _buffer{};
  /** Queued since the last write began; the bytes of the write in flight. */
  std::string _queued;
  std::string _writing;
  bool _flushPosted = false;
  std::size_t _maxOutgoingBytes;
  bool _closed = false;
};

}  // namespace server::net
