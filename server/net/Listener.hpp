#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Result.hpp"
#include "server/core/Logger.hpp"

namespace server::net {

/**
 * Accepts TCP connections on one address and hands each socket on. Out of descriptors, it stops
 * accepting (rather than failing again at once) until `resume`.
 */
class Listener {
 public:
  using AcceptFn = std::function<void(asio::ip::tcp::socket)>;

  Listener(asio::io_context& io, core::Logger& log);

  /** Binds and starts accepting; gives the bound port (the one the system chose when `port` is 0). */
  platform::base::Result<std::uint16_t> listen(const std::string& host, std::uint16_t port, AcceptFn onAccept);
  void stop();
  /** Accepts again after running out of descriptors; nothing when it was not paused. */
  void resume();
  bool paused() const { return _paused; }

 private:
  void acceptNext();

  core::Logger& _log;
  asio::ip::tcp::acceptor _acceptor;
  AcceptFn _onAccept;
  bool _paused = false;
};

}  // namespace server::net
