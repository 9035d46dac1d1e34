#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"

namespace platform::sfs::protocol {

/**
 * Cuts a byte stream into the protocol's messages, each ended by one NUL byte.
 *
 * Bytes are collected as they come and a message is handed out only when its NUL has arrived, so a
 * character split across two reads is never seen half. A message longer than the limit is an error;
 * after an error the splitter takes nothing more (the connection is to be closed).
 */
class MessageSplitter {
 public:
  /** Generous for the largest answer (a shop catalogue or a pay table), small enough to bound memory. */
  static constexpr std::size_t kDefaultMaxMessage = 1024 * 1024;

  explicit MessageSplitter(std::size_t maxMessage = kDefaultMaxMessage) : _max(maxMessage) {}

  /** Adds received bytes. Fails once a message (finished or not) exceeds the limit. */
  base::Status feed(std::string_view bytes);
  bool hasMessage() const { return !_ready.empty(); }
  /** The oldest whole message, without its NUL. Only when hasMessage(). */
  std::string pop();
  bool failed() const { return _failed; }
  /** Forgets everything, errors included (a new connection). */
  void reset();

  /** The message followed by its NUL; a message holding a NUL itself cannot be sent. */
  static base::Result<std::string> frame(std::string_view message);

 private:
  std::size_t _max;
  std::string _partial;
  std::deque<std::string> _ready;
  bool _failed = false;
};

}  // namespace platform::sfs::protocol
