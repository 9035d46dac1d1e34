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
  if (_outboxBytes + message.size() + 1 > _maxOutgoingBytes) {
    _log.warn("connection " + std::to_string(_id) + ": over " + std::to_string(_maxOutgoingBytes) +
              " bytes left unread");
    close("the client does not read its answers");
    return;
  }
  std::string framed(message);
  framed.push_back('\0');
  _outboxBytes += framed.size();
  _outbox.push_back(std::move(framed));
  if (_outbox.size() == 1) {
    writeNext();
  }
}

void ClientConnection::writeNext() {
  asio::async_write(_socket, asio::buffer(_outbox.front()),
                    [self = shared_from_this()](std::error_code ec, std::size_t) {
                      if (self->_closed) {
                        return;
                      }
                      if (ec) {
                        self->finish("write failed: " + ec.message());
                        return;
                      }
                      self->_outboxBytes -= self->_outbox.front().size();
                      self->_outbox.pop_front();
                      if (!self->_outbox.empty()) {
                        self->writeNext();
                      }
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
  _outbox.clear();
  _outboxBytes = 0;
  // Told on a later turn, so a handler that closes a connection never sees itself called back inside.
  asio::post(_socket.get_executor(), [self = shared_from_this()] { self->_handler.onClosed(*self); });
}

}  // namespace server::net
