#include "server/net/ClientConnection.hpp"

#include <asio/post.hpp>
#include <asio/write.hpp>

namespace server::net {

ClientConnection::ClientConnection(asio::ip::tcp::socket socket, MessageReader& reader, asio::io_context& loop,
                                   std::uint64_t id, ConnectionHandler& handler, core::Logger& log,
                                   std::size_t maxOutgoingBytes)
    : _id(id),
      _loop(loop),
      _handler(handler),
      _log(log),
      _maxOutgoingBytes(maxOutgoingBytes),
      _ioExecutor(socket.get_executor()),
      _reader(reader),
      _socket(std::move(socket)) {}

void ClientConnection::start() {
  asio::post(_ioExecutor, [self = shared_from_this()] {
    if (self->_socketClosed) return;
    // Answers are small and often follow one another: without this each waits for the client's delayed acknowledgement.
    std::error_code ignored;
    self->_socket->set_option(asio::ip::tcp::no_delay(true), ignored);
    self->readMore();
  });
}

void ClientConnection::send(std::string_view message) {
  if (_closed || !roomFor(message.size())) return;
  _outbox.push_back(Piece{std::string(message), nullptr});
  _outboxBytes += message.size() + 1;
  queued();
}

void ClientConnection::send(std::unique_ptr<Outbound> message) {
  if (_closed) return;
  const std::size_t size = message->sizeHint();
  if (!roomFor(size)) return;
  _outbox.push_back(Piece{{}, std::move(message)});
  _outboxBytes += size + 1;
  queued();
}

bool ClientConnection::roomFor(std::size_t size) {
  if (_unwritten.load(std::memory_order_relaxed) + _outboxBytes + size + 1 <= _maxOutgoingBytes) return true;
  _log.warn("connection " + std::to_string(_id) + ": over " + std::to_string(_maxOutgoingBytes) +
            " bytes left unread");
  close("the client does not read its answers");
  return false;
}

void ClientConnection::queued() {
  // Given to the I/O thread once this turn of the loop is over, with whatever else the turn sends.
  if (!_handOffPosted) {
    _handOffPosted = true;
    asio::post(_loop, [self = shared_from_this()] {
      self->_handOffPosted = false;
      self->handOff();
    });
  }
}

void ClientConnection::handOff() {
  if (_closed || _outbox.empty()) {
    return;
  }
  const std::size_t hinted = _outboxBytes;
  _unwritten.fetch_add(hinted, std::memory_order_relaxed);
  asio::post(_ioExecutor, [self = shared_from_this(), pieces = std::move(_outbox), hinted]() mutable {
    self->write(std::move(pieces), hinted);
  });
  _outbox.clear();
  _outboxBytes = 0;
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
  _outbox.clear();
  _outboxBytes = 0;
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
    while (_splitter.hasMessage()) messages.push_back(_reader.read(_splitter.pop()));
    asio::post(_loop, [self = shared_from_this(), messages = std::move(messages)]() mutable {
      self->deliver(std::move(messages));
    });
  }
  readMore();
}

void ClientConnection::write(std::vector<Piece> pieces, std::size_t hinted) {
  if (_socketClosed) {
    return;
  }
  std::string& bytes = _writing.empty() ? _writing : _queued;
  const std::size_t before = bytes.size();
  for (Piece& piece : pieces) {
    if (piece.later) {
      piece.later->appendTo(bytes);
    } else {
      bytes.append(piece.bytes);
    }
    bytes.push_back('\0');
  }
  // Counted as their hints until now; from here as the bytes they are (added first, so the count never falls short).
  _unwritten.fetch_add(bytes.size() - before, std::memory_order_relaxed);
  _unwritten.fetch_sub(hinted, std::memory_order_relaxed);
  if (&bytes == &_writing) writeQueued();
}

void ClientConnection::writeQueued() {
  asio::async_write(*_socket, asio::buffer(_writing), [self = shared_from_this()](std::error_code ec, std::size_t) {
    if (self->_socketClosed) return;
    if (ec) {
      self->fail("write failed: " + ec.message());
      return;
    }
    self->_unwritten.fetch_sub(self->_writing.size(), std::memory_order_relaxed);
    self->_writing.clear();
    if (self->_queued.empty()) return;
    self->_writing.swap(self->_queued);
    self->writeQueued();
  });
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
