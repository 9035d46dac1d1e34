/*
 * Runs one TCP connection at a time as a chain of asynchronous steps: a start resolves and
 * connects, opening begins a read that renews itself, and sends feed a queue drained by one write
 * at a time. The steps share a State that each pending operation also holds, so it can outlive the
 * transport object. Every way out goes through shutdown, which moves the attempt number on and so
 * silences whatever is still pending. There is no lock, so calls and the io_context must run on
 * the same thread.
 */
#include "platform/sfs/AsioTransport.hpp"

#include <array>
#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>
#include <deque>
#include <exception>

#include "platform/runtime/Trace.hpp"

namespace platform::sfs {

using asio::ip::tcp;

struct AsioTransport::State : std::enable_shared_from_this<AsioTransport::State> {
  enum class Phase { Idle, Connecting, Open };

  explicit State(asio::io_context& context) : io(context), socket(context), resolver(context) {}

  asio::io_context& io;
  tcp::socket socket;
  tcp::resolver resolver;
  Handlers handlers;
  Phase phase = Phase::Idle;
  // Each attempt has its own number; a handler of an older attempt finds it changed and does nothing.
  std::uint64_t attempt = 0;
  std::string host;
  int port = 0;
  std::deque<std::string> outbox;
  bool writing = false;
  std::array<char, 64 * 1024> buffer{};

  // Closing the socket makes pending operations complete later with an error, and the new number
  // is what keeps their handlers from reporting it. Errors of the close itself are dropped, since
  // the socket is given up either way.
  void shutdown() {
    ++attempt;
    phase = Phase::Idle;
    std::error_code ignored;
    resolver.cancel();
    socket.close(ignored);
    outbox.clear();
    writing = false;
  }

  // Runs a handler of the owner; nothing it throws may leave an Asio handler.
  template <typename Fn>
  void guarded(Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      runtime::Trace::write(std::string("AsioTransport: a handler failed: ") + e.what());
      shutdown();
    } catch (...) {
      runtime::Trace::write("AsioTransport: a handler failed");
      shutdown();
    }
  }

  // The state is reset before the owner is told, so the handler sees an idle transport and may
  // call connect again from inside.
  void fail(std::uint64_t id, const std::string& error) {
    if (id != attempt) return;
    shutdown();
    guarded([&] {
      if (handlers.onConnect) handlers.onConnect(false, error);
    });
  }

  void opened(std::uint64_t id) {
    if (id != attempt) return;
    // Requests are small and each waits for its answer: without this every one that follows another
    // waits for the server's delayed acknowledgement.
    std::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    phase = Phase::Open;
    guarded([&] {
      if (handlers.onConnect) handlers.onConnect(true, {});
    });
    // The owner may have closed or reconnected in onConnect, so the number is checked again before
    // each step. Reading starts after the notice, so no data can arrive ahead of it.
    if (id == attempt) read(id);
    if (id == attempt) flush(id);
  }

  void lost(std::uint64_t id, const std::error_code& ec) {
    if (id != attempt) return;
    const std::string reason = ec == asio::error::eof ? std::string() : ec.message();
    shutdown();
    guarded([&] {
      if (handlers.onClosed) handlers.onClosed(reason);
    });
  }

  void read(std::uint64_t id) {
    // One read is pending at a time, since all reads share one buffer. The view given to onData
    // holds only until that handler returns, because the next read overwrites the bytes.
    socket.async_read_some(asio::buffer(buffer), [self = shared_from_this(), id](std::error_code ec, std::size_t n) {
      if (id != self->attempt) return;
      if (ec) return self->lost(id, ec);
      self->guarded([&] {
        if (self->handlers.onData) self->handlers.onData(std::string_view(self->buffer.data(), n));
      });
      if (id == self->attempt) self->read(id);
    });
  }

  // Overlapping writes could mix their bytes on the wire, so the flag holds later messages back.
  // With A being written, B and C wait; A's completion pops it and starts B.
  void flush(std::uint64_t id) {
    if (writing || outbox.empty() || phase != Phase::Open) return;
    writing = true;
    asio::async_write(socket, asio::buffer(outbox.front()),
                      [self = shared_from_this(), id](std::error_code ec, std::size_t) {
                        // Checked before the flag and queue are touched: after a reconnect both
                        // belong to the newer attempt, and a late handler would pop a message that
                        // is not its own.
                        if (id != self->attempt) return;
                        self->writing = false;
                        if (ec) return self->lost(id, ec);
                        self->outbox.pop_front();
                        self->flush(id);
                      });
  }

  void start(const std::string& toHost, int toPort) {
    shutdown();
    host = toHost;
    port = toPort;
    phase = Phase::Connecting;
    const std::uint64_t id = attempt;
    auto self = shared_from_this();
    if (toPort < 1 || toPort > 65535) {
      // Posted rather than called, so connect returns before onConnect runs; a close in between
      // makes it do nothing.
      asio::post(io, [self, id] { self->fail(id, "invalid port"); });
      return;
    }
    std::error_code ec;
    // A literal IP address parses here and skips the resolver; other text gives an error and is
    // taken as a host name.
    const asio::ip::address address = asio::ip::make_address(toHost, ec);
    if (!ec) {
      socket.async_connect(tcp::endpoint(address, static_cast<unsigned short>(toPort)), [self, id](std::error_code e) {
        if (e) return self->fail(id, e.message());
        self->opened(id);
      });
      return;
    }
    resolver.async_resolve(
        toHost, std::to_string(toPort), [self, id](std::error_code e, const tcp::resolver::results_type& results) {
          // Cancelling cannot recall a result already queued, so the check stands before the
          // connect, which would otherwise use the newer attempt's socket.
          if (id != self->attempt) return;
          if (e) return self->fail(id, e.message());
          asio::async_connect(self->socket, results, [self, id](std::error_code e2, const tcp::endpoint&) {
            if (e2) return self->fail(id, e2.message());
            self->opened(id);
          });
        });
  }
};

AsioTransport::AsioTransport(asio::io_context& io) : _state(std::make_shared<State>(io)) {}

AsioTransport::~AsioTransport() { _state->shutdown(); }

void AsioTransport::setHandlers(Handlers handlers) { _state->handlers = std::move(handlers); }

void AsioTransport::connect(const std::string& host, int port) { _state->start(host, port); }

void AsioTransport::send(std::string bytes) {
  if (_state->phase != State::Phase::Open) return;
  _state->outbox.push_back(std::move(bytes));
  _state->flush(_state->attempt);
}

void AsioTransport::close() { _state->shutdown(); }

bool AsioTransport::isActive() const { return _state->phase != State::Phase::Idle; }

std::string AsioTransport::peerAddress() const { return _state->host + ":" + std::to_string(_state->port); }

}  // namespace platform::sfs
