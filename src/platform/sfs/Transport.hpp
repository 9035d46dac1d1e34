#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::sfs {

/**
 * A byte stream to the game server: the client's only contact with sockets, so tests can put a fake
 * in its place. Handlers run on the loop's thread, never inside a call to the transport, and none
 * runs after `close()`.
 */
class Transport {
 public:
  struct Handlers {
    /** The connection attempt ended: opened, or failed with a reason. */
    std::function<void(bool opened, const std::string& error)> onConnect;
    /** Bytes arrived, in order; message boundaries are not kept. */
    std::function<void(std::string_view bytes)> onData;
    /** The peer or the network ended an open connection (empty reason for an orderly close). */
    std::function<void(const std::string& reason)> onClosed;
  };

  virtual ~Transport() = default;

  virtual void setHandlers(Handlers handlers) = 0;
  /** Starts a new attempt, dropping any connection or attempt before it. */
  virtual void connect(const std::string& host, int port) = 0;
  /** Queues bytes for an open connection; dropped when there is none. */
  virtual void send(std::string bytes) = 0;
  /** Ends the connection or attempt at once; no handler fires for it. */
  virtual void close() = 0;
  /** An attempt is under way or the connection is open. */
  virtual bool isActive() const = 0;
  /** The address of the last attempt ("host:port"). */
  virtual std::string peerAddress() const = 0;
};

}  // namespace platform::sfs
