#include "server/net/ClientConnection.hpp"

#include <asio/post.hpp>
#include <asio/write.hpp>

namespace server::net {

void IoLink::drop() {
  _arrivals.clear();
  _sending.clear();
}

void IoLink::arrived(std::shared_ptr<ClientConnection> connection, std::vector<std::unique_ptr<Inbound>> messages) {
  _arrivals.push_back(Arrival{std::move(connection), std::move(messages)});
  if (_deliveryPosted) return;
  _deliveryPosted = true;
  // Posted to this thread's own queue, behind the other reads its reactor completed in this round.
  asio::post(_io, [self = shared_from_this()] {
    self->_deliveryPosted = false;
    const std::size_t count = self->_arrivals.size();
    asio::post(self->_loop, [arrivals = std::move(self->_arrivals)]() mutable {
      for (Arrival& arrival : arrivals) arrival.connection->deliver(std::move(arrival.messages));
    });
    // The next round is likely as large: room for it at once rather than growing into it.
    self->_arrivals = std::vector<Arrival>();
    self->_arrivals.reserve(count);
  });
}

void IoLink::queued(std::shared_ptr<ClientConnection> connection) {
  _sending.push_back(std::move(connection));
  if (_handOverPosted) return;
  _handOverPosted = true;
  // Once this turn of the loop is over, with whatever else the turn sends.
  asio::post(_loop, [self = shared_from_this()] { self->handOver(); });
}

void IoLink::handOver() {
  _handOverPosted = false;
  std::vector<std::pair<std::shared_ptr<ClientConnection>, ClientConnection::Queue>> queues;
  queues.reserve(_sending.size());
  for (auto& connection : _sending) {
    ClientConnection::Queue queue = connection->handOff();
    if (!queue.pieces.empty()) queues.emplace_back(std::move(connection), std::move(queue));
  }
  _sending.clear();
  if (queues.empty()) return;
  asio::post(_io, [queues = std::move(queues)]() mutable {
    for (auto& [connection, queue] : queues) connection->write(queue);
  });
}

ClientConnection::ClientConnection(asio::ip::tcp::socket socket, std::shared_ptr<IoLink> link, std::uint64_t id,
                                   ConnectionHandler& handler, core::Logger& log, std::size_t maxOutgoingBytes)
    : _id(id),
      _link(std::move(link)),
      _loop(_link->_loop),
      _handler(handler),
      _log(log),
      _maxOutgoingBytes(maxOutgoingBytes),
      _ioExecutor(socket.get_executor()),
      _socket(std::move(socket)) {}

void ClientConnection::start() {
  asio::post(_ioExecutor, [self = shared_from_this()] {
    if (self->_socketClosed) return;
    // Answers are small and often follow one another: without this each waits for the client's delayed acknowledgement.
    std::error_code ignored;
    self->_socket->set_option(asio::ip::tcp::no_delay(true), ignored);
    // Written directly (see `writeNow`), which must never block the thread.
    std::error_code ec;
    self->_socket->non_blocking(true, ec);
    if (ec) {
      self->fail("cannot write without blocking: " + ec.message());
      return;
    }
    self->readMore();
  });
}

void ClientConnection::send(std::string_view message) {
  if (!_closed) enqueue(Piece{std::string(message), nullptr}, message.size());
}

void ClientConnection::send(std::unique_ptr<Outbound> message) {
  if (_closed) return;
  const std::size_t size = message->sizeHint();
  enqueue(Piece{{}, std::move(message)}, size);
}

void ClientConnection::enqueue(Piece piece, std::size_t size) {
  if (!roomFor(size)) return;
  _outbox.pieces.push_back(std::move(piece));
  _outbox.hinted += size + 1;
  queued();
}

bool ClientConnection::roomFor(std::size_t size) {
  if (_unwritten.load(std::memory_order_relaxed) + _outbox.hinted + size + 1 <= _maxOutgoingBytes) return true;
  _log.warn("connection " + std::to_string(_id) + ": over " + std::to_string(_maxOutgoingBytes) + " bytes left unread");
  close("the client does not read its answers");
  return false;
}

void ClientConnection::queued() {
  if (_handOffPending) return;
  _handOffPending = true;
  _link->queued(shared_from_this());
}

ClientConnection::Queue ClientConnection::handOff() {
  _handOffPending = false;
  if (_closed) return {};
  Queue queue = std::move(_outbox);
  _outbox = Queue{};
  _unwritten.fetch_add(queue.hinted, std::memory_order_relaxed);
  return queue;
}

void ClientConnection::deliver(std::vector<std::unique_ptr<Inbound>> messages) {
  // The handler may close the connection on any message; what follows it is dropped.
  for (auto& message : messages) {
    if (_closed) return;
    _handler.onMessage(*this, std::move(message));
  }
}

void ClientConnection::close(std::string_view reason) { finish(reason); }

void ClientConnection::finish(std::string_view reason) {
  if (_closed) {
    return;
  }
  _closed = true;
  _log.info("connection " + std::to_string(_id) + " closed: " + std::string(reason));
  _outbox = Queue{};
  // The handler hears of it once the socket is closed (its descriptor free again), and never inside this call.
  asio::post(_ioExecutor, [self = shared_from_this()] {
    self->closeSocket();
    asio::post(self->_loop, [self] { self->_handler.onClosed(*self); });
  });
}

void ClientConnection::readMore() {
  if (_socketClosed) {
    return;
  }
  _socket->async_read_some(asio::buffer(_buffer), [self = shared_from_this()](std::error_code ec, std::size_t length) {
    if (self->_socketClosed) return;
    if (ec) {
      self->fail(ec == asio::error::eof ? "closed by the client" : "read failed: " + ec.message());
      return;
    }
    self->onRead(length);
  });
}

void ClientConnection::onRead(std::size_t length) {
  if (auto fed = _splitter.feed(std::string_view(_buffer.data(), length)); !fed) {
    fail("bad framing: " + fed.error().message);
    return;
  }
  // Every message of one read goes to the loop together, decoded.
  if (_splitter.hasMessage()) {
    std::vector<std::unique_ptr<Inbound>> messages;
    while (_splitter.hasMessage()) messages.push_back(_link->_reader.read(_splitter.pop()));
    _link->arrived(shared_from_this(), std::move(messages));
  }
  readMore();
}

void ClientConnection::write(const Queue& queue) {
  if (_socketClosed) {
    return;
  }
  // Behind a write that waits for the socket the bytes queue up. Otherwise they are made in the
  // thread's own buffer, warm in its cache, and sent from there: the connection's buffer, cold since its
  // last answer, is touched only for what the socket does not take at once.
  const bool behind = !_writing.empty();
  std::string& bytes = behind ? _queued : _link->_scratch;
  if (!behind) bytes.clear();
  const std::size_t before = bytes.size();
  for (const Piece& piece : queue.pieces) {
    if (piece.later) {
      piece.later->appendTo(bytes);
    } else {
      bytes.append(piece.bytes);
    }
    bytes.push_back('\0');
  }
  // Counted as their hints until now; from here as the bytes they are (added first, so the count never falls short).
  _unwritten.fetch_add(bytes.size() - before, std::memory_order_relaxed);
  _unwritten.fetch_sub(queue.hinted, std::memory_order_relaxed);
  if (behind) return;
  const auto written = writeNow(bytes);
  if (written && *written < bytes.size()) {
    _writing.assign(bytes, *written);
    writeWhenReady();
  }
}

std::optional<std::size_t> ClientConnection::writeNow(std::string_view bytes) {
  // An answer nearly always fits in the socket whole, and then no write waits in the reactor.
  std::error_code ec;
  const std::size_t written = _socket->write_some(asio::buffer(bytes.data(), bytes.size()), ec);
  if (ec && ec != asio::error::would_block && ec != asio::error::try_again) {
    fail("write failed: " + ec.message());
    return std::nullopt;
  }
  _unwritten.fetch_sub(written, std::memory_order_relaxed);
  return written;
}

void ClientConnection::writeWhenReady() {
  asio::async_write(*_socket, asio::buffer(_writing), [self = shared_from_this()](std::error_code ec, std::size_t) {
    if (self->_socketClosed) return;
    if (ec) {
      self->fail("write failed: " + ec.message());
      return;
    }
    self->wrote();
  });
}

void ClientConnection::wrote() {
  _unwritten.fetch_sub(_writing.size(), std::memory_order_relaxed);
  _writing.clear();
  if (_queued.empty()) return;
  _writing.swap(_queued);
  const auto written = writeNow(_writing);
  if (!written) return;
  _writing.erase(0, *written);
  if (!_writing.empty()) writeWhenReady();
}

void ClientConnection::fail(std::string reason) {
  closeSocket();
  asio::post(_loop, [self = shared_from_this(), reason = std::move(reason)] { self->finish(reason); });
}

void ClientConnection::closeSocket() {
  if (_socketClosed) {
    return;
  }
  _socketClosed = true;
  std::error_code ignored;
  _socket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  _socket->close(ignored);
  _socket.reset();
  _queued.clear();
}

}  // namespace server::net
