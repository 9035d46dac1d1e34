#include "server/net/ClientConnection.hpp"

#include <asio/post.hpp>
#include <asio/write.hpp>

namespace server::net {

ClientConnection::ClientConnection(asio::ip::tcp::socket socket, asio::io_context& loop, std::uint64_t id,
                                   ConnectionHandler& handler, core::Logger& log, std::size_t maxOutgoingBytes)
    : _id(id),
      _loop(loop),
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
    self->readMore();
  });
}

void ClientConnection::send(std::string_view message) {
  if (_closed) {
    return;
  }
  if (_unwritten.load(std::memory_order_relaxed) + _outbox.size() + message.size() + 1 > _maxOutgoingBytes) {
    _log.warn("connection " + std::to_string(_id) + ": over " + std::to_string(_maxOutgoingBytes) +
              " bytes left unread");
    close("the client does not read its answers");
    return;
  }
  _outbox.append(message);
  _outbox.push_back('\0');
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
  _unwritten.fetch_add(_outbox.size(), std::memory_order_relaxed);
  asio::post(_ioExecutor,
             [self = shared_from_this(), bytes = std::move(_outbox)]() mutable { self->write(std::move(bytes)); });
  _outbox.clear();
}

void ClientConnection::deliver(std::vector<std::string> messages) {
  // The handler may close the connection on any message; what follows it is dropped.
  for (std::string& message : messages) {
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
  // Every message of one read goes to the loop together.
  if (_splitter.hasMessage()) {
    std::vector<std::string> messages;
    while (_splitter.hasMessage()) messages.push_back(_splitter.pop());
    asio::post(_loop, [self = shared_from_this(), messages = std::move(messages)]() mutable {
      self->deliver(std::move(messages));
    });
  }
  readMore();
}

void ClientConnection::write(std::string bytes) {
  if (_socketClosed) {
    return;
  }
  if (!_writing.empty()) {
    _queued.append(bytes);
    return;
  }
  _writing = std::move(bytes);
  writeQueued();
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
