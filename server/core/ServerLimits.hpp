#pragma once

#include <cstddef>
#include <cstdint>

namespace server::core {

/** What one server lets its clients take; each is a command-line option, and each logs when it bites. */
struct ServerLimits {
  /** Open client connections; a connection over it is closed at once. */
  int maxConnections = 1000;
  /** A connection that sends nothing for this long is closed. */
  std::int64_t idleTimeoutMs = 30 * 60 * 1000;
  /** Bytes queued for one connection that it has not read; a client over it is closed. */
  std::size_t maxOutgoingBytes = 4 * 1024 * 1024;
  /** Players in one room, at most (and at most the room's own limit). */
  int roomUsers = 500;
  /** Guest accounts one connection may create. */
  int guestsPerConnection = 3;
  /** Guest accounts the whole server creates in one minute. */
  int guestsPerMinute = 120;
  /** How long a write waits for a lock another program holds on the database before its request fails. */
  std::int64_t storageWaitMs = 2000;
  /** Messages one connection may send while its request waits for storage; past it, it is closed. */
  std::size_t heldMessages = 64;
  /** Bytes of server.log in the data folder; past it the log moves to server.log.1 and starts again. */
  std::size_t logBytes = 10 * 1024 * 1024;
};

}  // namespace server::core
