#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Scheduler.hpp"
#include "platform/sfs/Transport.hpp"

namespace fakes::sfs {

/**
 * A transport with no socket behind it: the test plays the server. Whatever it makes happen reaches
 * the client on the scheduler's next run (`clock.advance(0)`), never inside the call that caused it,
 * as with a real socket. Messages the client sends are collected whole, without their NUL.
 */
class FakeTransport final : public platform::sfs::Transport {
 public:
  struct Attempt {
    std::string host;
    int port;
    std::int64_t at;
  };

  explicit FakeTransport(platform::runtime::Scheduler& scheduler) : _scheduler(scheduler) {}

  // Transport
  void setHandlers(Handlers handlers) override { _handlers = std::move(handlers); }
  void connect(const std::string& host, int port) override {
    ++_attempt;
    _open = false;
    _active = true;
    _host = host;
    _port = port;
    attempts.push_back({host, port, _scheduler.now()});
    if (onConnectAttempt) onConnectAttempt(*this);
  }
  void send(std::string bytes) override {
    if (!_open) return;
    _pending += bytes;
    for (std::size_t nul; (nul = _pending.find('\0')) != std::string::npos;) {
      std::string message = _pending.substr(0, nul);
      _pending.erase(0, nul + 1);
      sent.push_back(message);
      if (onSent) onSent(*this, message);
    }
  }
  void close() override {
    ++_attempt;
    _open = false;
    _active = false;
    ++closes;
  }
  bool isActive() const override { return _active; }
  std::string peerAddress() const override { return _host + ":" + std::to_string(_port); }

  // The server's side.
  void accept() {
    later([this] {
      _open = true;
      _handlers.onConnect(true, {});
    });
  }
  void refuse(std::string reason = "Connection refused") {
    later([this, reason] {
      _active = false;
      _handlers.onConnect(false, reason);
    });
  }
  /** One message, framed with its NUL. */
  void deliver(const std::string& message) { deliverBytes(message + std::string(1, '\0')); }
  void deliverBytes(std::string bytes) {
    later([this, bytes] {
      if (_open) _handlers.onData(bytes);
    });
  }
  /** The server ends the connection. */
  void hangUp(std::string reason = {}) {
    later([this, reason] {
      if (!_open) return;
      _open = false;
      _active = false;
      _handlers.onClosed(reason);
    });
  }

  bool isOpen() const { return _open; }
  /** Messages sent whose text begins with prefix, or holds `action='…'` when given an action. */
  std::size_t countSent(const std::string& needle) const {
    std::size_t n = 0;
    for (const auto& m : sent) n += m.find(needle) != std::string::npos;
    return n;
  }

  std::vector<Attempt> attempts;
  std::vector<std::string> sent;
  int closes = 0;
  /** Runs when the client sends a whole message: the place for a scripted server. */
  std::function<void(FakeTransport&, const std::string& message)> onSent;
  /** Runs on each connect, e.g. to accept or refuse it. */
  std::function<void(FakeTransport&)> onConnectAttempt;

 private:
  // Runs fn on the next scheduler run, unless the attempt it belongs to was closed or replaced.
  void later(std::function<void()> fn) {
    const std::uint64_t attempt = _attempt;
    _scheduler.scheduleIn(0, [this, attempt, fn = std::move(fn), alive = std::weak_ptr<bool>(_alive)] {
      if (!alive.expired() && attempt == _attempt) fn();
    });
  }

  platform::runtime::Scheduler& _scheduler;
  Handlers _handlers;
  std::uint64_t _attempt = 0;
  bool _open = false;
  bool _active = false;
  std::string _host;
  int _port = 0;
  std::string _pending;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace fakes::sfs
