#pragma once

#include <asio/io_context.hpp>
#include <memory>

#include "platform/sfs/Transport.hpp"

namespace platform::sfs {

/**
 * TCP over Asio on the loop's io_context (polled each turn). One write in flight and a queue behind
 * it; every handler tests its error code first and belongs to one attempt, so a handler of an
 * attempt that was closed or replaced does nothing. No exception leaves a handler.
 */
class AsioTransport final : public Transport {
 public:
  explicit AsioTransport(asio::io_context& io);
  ~AsioTransport() override;
  AsioTransport(const AsioTransport&) = delete;
  AsioTransport& operator=(const AsioTransport&) = delete;

  void setHandlers(Handlers handlers) override;
  void connect(const std::string& host, int port) override;
  void send(std::string bytes) override;
  void close() override;
  bool isActive() const override;
  std::string peerAddress() const override;

 private:
  struct State;
  std::shared_ptr<State> _state;
};

}  // namespace platform::sfs
