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
 * What passes between the loop and one I/O thread, gathered so that each side posts once a turn, not
 * once a connection: the messages the thread's connections read in one round of its reactor reach the
 * loop in one post, and what the loop sends them in one turn reaches the thread in one post. Shared by
 * the connections of that thread; it also holds the thread's `MessageReader`.
 */
class IoLink : public std::enable_shared_from_this<IoLink> {
 public:
  IoLink(asio::io_context& loop, asio::io_context& io, MessageReader& reader) : _loop(loop), _io(io), _reader(reader) {}
  /** Lets go of what was never handed over; only once neither thread runs any more. */
  void drop();

 private:
  friend class ClientConnection;
  struct Arrival {
    std::shared_ptr<ClientConnection> connection;
    std::vector<std::unique_ptr<Inbound>> messages;
  };

  /** On the I/O thread: the messages of one read, delivered with the others of this round. */
  void arrived(std::shared_ptr<ClientConnection> connection, std::vector<std::unique_ptr<Inbound>> messages);
  /** On the loop: the connection queued a message in this turn; its queue goes over at the turn's end. */
  void queued(std::shared_ptr<ClientConnection> connection);
  void handOver();

  asio::io_context& _loop;
  asio::io_context& _io;
  MessageReader& _reader;
  // The I/O thread's.
  /** Where the thread writes each connection's answers before they are sent. */
  std::string _scratch;
  std::vector<Arrival> _arrivals;
  bool _deliveryPosted = false;
  // The loop's.
  std::vector<std::shared_ptr<ClientConnection>> _sending;
  bool _handOverPosted = false;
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
 * the messages sent as `Outbound`, so the loop only serves. The threads hand each other messages through
 * the thread's `IoLink`; only the count of bytes not yet written is shared.
 */
class ClientConnection : public std::enable_shared_from_this<ClientConnection> {
 public:
  /** No request is near this; answers are not limited by it. */
  static constexpr std::size_t kMaxRequest = 64 * 1024;

  /**
   * `socket` belongs to the context of the I/O thread that `link` links with the loop. A client that
   * leaves more than `maxOutgoingBytes` unread is closed.
   */
  ClientConnection(asio::ip::tcp::socket socket, std::shared_ptr<IoLink> link, std::uint64_t id,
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
  friend class IoLink;
  /** One queued message: its bytes, or what writes them on the I/O thread. */
  struct Piece {
    std::string bytes;
    std::unique_ptr<Outbound> later;
  };
  /** What one turn of the loop queued, as the I/O thread is given it, and the bytes it was counted as. */
  struct Queue {
    std::vector<Piece> pieces;
    std::size_t hinted = 0;
  };

  // On the loop's thread.
  /** Queues a piece of `size` bytes, or closes the connection when it would pass the outgoing bound. */
  void enqueue(Piece piece, std::size_t size);
  /** Whether `size` more bytes keep the queue within its bound; closes the connection when not. */
  bool roomFor(std::size_t size);
  void queued();
  /** Takes what this turn queued, for the I/O thread, counting it as unwritten. */
  Queue handOff();
  void deliver(std::vector<std::unique_ptr<Inbound>> messages);
  void finish(std::string_view reason);

  // On the I/O thread.
  void readMore();
  void onRead(std::size_t length);
  /** Writes the bytes of what one turn of the loop queued. */
  void write(const Queue& queue);
  /** Writes what the socket takes of `bytes` at once, without waiting; none when the socket failed. */
  std::optional<std::size_t> writeNow(std::string_view bytes);
  /** Writes `_writing` once the socket has room for it. */
  void writeWhenReady();
  /** `_writing` is all written: the next queued bytes follow. */
  void wrote();
  /** Ends the socket and tells the loop why, once. */
  void fail(std::string reason);
  void closeSocket();

  std::uint64_t _id;
  std::shared_ptr<IoLink> _link;
  asio::io_context& _loop;
  ConnectionHandler& _handler;
  core::Logger& _log;
  std::size_t _maxOutgoingBytes;
  /** Bytes given to the I/O thread and not yet written to the socket. */
  std::atomic<std::size_t> _unwritten{0};

  // The loop's.
  bool _closed = false;
  /** Queued in this turn, not yet given to the I/O thread, and the bytes they are counted as. */
  Queue _outbox;
  bool _handOffPending = false;

  // The I/O thread's. The socket is let go on that thread, so nothing of its context outlives it.
  asio::any_io_executor _ioExecutor;
  std::optional<asio::ip::tcp::socket> _socket;
  platform::sfs::protocol::MessageSplitter _splitter{kMaxRequest};
  std::array<char, 4096> _buffer{};
  /** What the socket did not take at once, written as soon as it has room. */
  std::string _writing;
  /** What follows `_writing`. */
  std::string _queued;
  bool _socketClosed = false;
};

}  // namespace server::net
