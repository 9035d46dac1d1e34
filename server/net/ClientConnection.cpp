#include "server/net/ClientConnection.hpp"

#include <asio/post.hpp>
#include <asio/write.hpp>

namespace server::net {

ClientConnection::ClientConnection(asio::ip::tcp::socket socket, std::uint64_t id, ConnectionHandler& handler,
                                   core::Logger& log, std::size_t maxOutgoingBytes)
    : _socket(std::move(socket)), _id(id), _handler(handler), _log(log), _maxOutgoingBytes(maxOutgoingBytes) {}

void ClientConnection::start() {
  // Answers are small and often follow one another: without this each waits for the client's delayed acknowledgement.
  std::error_code ignored;
  _socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  readMore();
}

void ClientConnection::readMore() {
  if (_closed) {
    return;
  }
  _socket.async_read_some(asio::buffer(_buffer), [self = shared_from_this()](std::error_code ec, std::size_t length) {
    if (ec) {
      self->finish(ec == asio::error::eof ? "closed by the client" : "read failed: " + ec.message());
      return;
    }
    self->onRead(length);
  });
}

void ClientConnection::onRead(std::size_t length) {
  if (_closed) {
    return;
  }
  if (auto fed = _splitter.feed(std::string_view(_buffer.data(), length)); !fed) {
    close("bad framing: " + fed.error().message);
    return;
  }
  // The handler may close the connection on any message; nothing after that is read.
  while (!_closed && _splitter.hasMessage()) {
    _handler.onMessage(*this, _splitter.pop());
  }
  readMore();
}

void ClientConnection::send(std::string_view message) {
  if (_closed) {
    return;
  }
  if (_writing.size() + _queued.size() + message.size() + 1 > _maxOutgoingBytes) {
    _log.warn("connection " + std::to_string(_id) + ": over " + std::to_string(_maxOutgoingBytes) +
              " bytes left unread");
    close("the client does not read its answers");
    return;
  }
  _queued.append(message);
  _queued.push_back('\0');
  // Written once this turn of the loop is over, with whatever else the turn sends.
  if (!_flushPosted && _writing.empty()) {
    _flushPosted = true;
    asio::post(_socket.get_executor(), [self = shared_from_this()] {
      self->_flushPosted = false;
      self->flush();
    });
  }
}

void ClientConnection::flush() {
  if (_closed || !_writing.empty() || _queued.empty()) {
    return;
  }
  _writing.swap(_queued);
  asio::async_write(_socket, asio::buffer(_writing), [self = shared_from_this()](std::error_code ec, std::size_t) {
    if (self->_closed) {
      return;
    }
    if (ec) {
      self->finish("write failed: " + ec.message());
      return;
    }
    self->_writing.clear();
    self->flush();
  });
}

void ClientConnection::close(std::string_view reason) { finish(reason); }

void ClientConnection::finish(std::string_view reason) {
  if (_closed) {
    return;
  }
  _closed = true;
  _log.info("connection " + std::to_string(_id) + " closed: " + std::string(reason));
  std::error_code ignored;
  _socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  _socket.close(ignored);
  _queued.clear();
  _writing.clear();
  // Told on a later turn, so a handler that closes a connection never sees itself called back inside.
  asio::post(_socket.get_executor(), [self = shared_from_this()] { self->_handler.onClosed(*self); });
}

}  // namespace server::net
