#pragma once

#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sfs/protocol/MessageSplitter.hpp"
#include "server/core/Logger.hpp"
#include "server/net/Message.hpp"

namespace server::net {

class ClientConnection;

/** Receives what arrives on the connections. Called on the server's thread, never inside `send`/`close`. */
class ConnectionHandler {
 public:
  virtual ~ConnectionHandler() = default;
  /** One whole message, as the connection's `MessageReader` read it. */
  virtual void onMessage(ClientConnection& connection, std::unique_ptr<Inbound> message) = 0;
  /** The connection is closed, by either side; called exactly once. */
  virtual void onClosed(ClientConnection& connection) = 0;
};

/**
 * One client socket: NUL-framed messages in and out, a bound on the size of one incoming message, one
 * write in flight and a bounded buffer behind it. What is sent in one turn of the loop goes out in one
 * write. Bad framing closes the connection with a log line. Owned by itself (shared) while reads or
 * writes are pending.
 *
 * Two threads share it: the socket is read and written on an I/O thread (see `IoThreads`), and
 * everything else (the handler's calls, `send`, `close`, the log) happens on the server's loop thread.
 * The I/O thread also decodes what it reads (with the thread's `MessageReader`) and writes the bytes of
 * the messages sent as `Outbound`, so the loop only serves. The threads hand each other messages by
 * posting; only the count of bytes not yet written is shared.
 */
class ClientConnection : public std::enable_shared_from_this<ClientConnection> {
 public:
  /** No request is near this; answers are not limited by it. */
  static constexpr std::size_t kMaxRequest = 64 * 1024;

  /**
   * `socket` belongs to the I/O thread's context and `reader` to that thread; `loop` is the server's. A
   * client that leaves more than `maxOutgoingBytes` unread is closed.
   */
  ClientConnection(asio::ip::tcp::socket socket, MessageReader& reader, asio::io_context& loop, std::uint64_t id,
                   ConnectionHandler& handler, core::Logger& log, std::size_t maxOutgoingBytes);

  // On the loop's thread.
  void start();
  /**
   * Queues a message; a NUL is added. Nothing happens once the connection is closed; a message that
   * would take the queue over its bound closes the connection instead.
   */
  void send(std::string_view message);
  /** The same for a message whose bytes the I/O thread writes; its size hint counts against the bound. */
  void send(std::unique_ptr<Outbound> message);
  /** Closes at once, logging why; pending writes are dropped. */
  void close(std::string_view reason);
  bool isOpen() const { return !_closed; }
  std::uint64_t id() const { return _id; }

 private:
  /** One queued message: its bytes, or what writes them on the I/O thread. */
  struct Piece {
    std::string bytes;
    std::unique_ptr<Outbound> later;
  };

  // On the loop's thread.
  /** Whether `size` more bytes keep the queue within its bound; closes the connection when not. */
  bool roomFor(std::size_t size);
  void queued();
  /** Gives what this turn queued to the I/O thread, in one piece. */
  void handOff();
  void deliver(std::vector<std::unique_ptr<Inbound>> messages);
  void finish(std::string_view reason);

  // On the I/O thread.
  void readMore();
  void onRead(std::size_t length);
  void write(std::vector<Piece> pieces, std::size_t hinted);
  void writeQueued();
  /** Ends the socket and tells the loop why, once. */
  void fail(std::string reason);
  void closeSocket();

  std::uint64_t _id;
  asio::io_context& _loop;
  ConnectionHandler& _handler;
  core::Logger& _log;
  std::size_t _maxOutgoingBytes;
  /** Bytes given to the I/O thread and not yet written to the socket. */
  std::atomic<std::size_t> _unwritten{0};

  // The loop's.
  bool _closed = false;
  /** Queued in this turn, not yet given to the I/O thread, and the bytes they are counted as. */
  std::vector<Piece> _outbox;
  std::size_t _outboxBytes = 0;
  bool _handOffPosted = false;

  // The I/O thread's. The socket is let go on that thread, so nothing of its context outlives it.
  asio::any_io_executor _ioExecutor;
  MessageReader& _reader;
  std::optional<asio::ip::tcp::socket> _socket;
  platform::sfs::protocol::MessageSplitter _splitter{kMaxRequest};
  std::array<char, 4096> _buffer{};
  std::string _writing;
  std::string _queued;
  bool _socketClosed = false;
};

}  // namespace server::net
