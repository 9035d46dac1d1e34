/*
 * Opens a listening socket and keeps one accept waiting on it: each completed accept passes its
 * socket to the callback and starts the next. Two things break this chain: closing the acceptor,
 * for good, and a lack of descriptors or memory, until `resume` starts it again. The handlers hold
 * a bare `this`, so the listener must outlive them.
 */
#include "server/net/Listener.hpp"

#include <asio/ip/address.hpp>

namespace server::net {

using platform::base::Error;

Listener::Listener(asio::io_context& io, core::Logger& log) : _log(log), _acceptor(io) {}

platform::base::Result<std::uint16_t> Listener::listen(const std::string& host, std::uint16_t port, AcceptFn onAccept) {
  std::error_code ec;
  // `make_address` reads numeric addresses only and looks up no names, so `localhost` is
  // translated here; another host name is an error.
  const auto address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
  if (ec) {
    return Error{1, "bad address " + host + ": " + ec.message()};
  }
  const asio::ip::tcp::endpoint endpoint(address, port);
  _acceptor.open(endpoint.protocol(), ec);
  if (!ec) _acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
  if (!ec) _acceptor.bind(endpoint, ec);
  if (!ec) _acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    return Error{1, "cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message()};
  }
  _onAccept = std::move(onAccept);
  acceptNext();
  return _acceptor.local_endpoint().port();
}

void Listener::stop() {
  std::error_code ignored;
  _acceptor.close(ignored);
}

void Listener::resume() {
  if (!_paused || !_acceptor.is_open()) {
    return;
  }
  _paused = false;
  _log.info("accepting again");
  acceptNext();
}

void Listener::acceptNext() {
  _acceptor.async_accept([this](std::error_code ec, asio::ip::tcp::socket socket) {
    // An accept that completed just before `stop` can still arrive without an error, hence the
    // second test.
    if (ec == asio::error::operation_aborted || !_acceptor.is_open()) {
      return;
    }
    if (ec == asio::error::no_descriptors || ec == std::errc::too_many_files_open_in_system ||
        ec == asio::error::no_buffer_space || ec == asio::error::no_memory) {
      // Accepting again now would fail again at once: wait until a connection closes.
      _log.warn("accepting paused until a connection closes: " + ec.message());
      _paused = true;
      return;
    }
    if (ec) {
      _log.warn("accept failed: " + ec.message());
    } else {
      _onAccept(std::move(socket));
    }
    acceptNext();
  });
}

}  // namespace server::net
