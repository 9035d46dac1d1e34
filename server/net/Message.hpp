#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace server::net {

/** A message as its I/O thread made it ready for the loop; of the handler's own kind (see `MessageReader`). */
class Inbound {
 public:
  virtual ~Inbound() = default;
};

/**
 * Decodes the messages of the connections of one I/O thread, on that thread, so that the loop is
 * handed them ready to serve. Each I/O thread has one of its own: it may keep state no other thread sees.
 */
class MessageReader {
 public:
  virtual ~MessageReader() = default;
  /** One whole message, without its NUL. */
  virtual std::unique_ptr<Inbound> read(std::string message) = 0;
};

/** A message whose bytes are written on its connection's I/O thread, off the loop. */
class Outbound {
 public:
  virtual ~Outbound() = default;
  /** About as many bytes as `appendTo` writes, known before they are written: the outgoing bound counts it. */
  virtual std::size_t sizeHint() const = 0;
  /** Appends the message's bytes, without the NUL. */
  virtual void appendTo(std::string& bytes) const = 0;
};

}  // namespace server::net
