/*
 * Cuts incoming bytes at NULs: `feed` gathers them in `_partial` and moves each finished message
 * to the `_ready` queue, from which `pop` takes the oldest. `frame` does the reverse for sending
 * and touches no state.
 */
#include "platform/sfs/protocol/MessageSplitter.hpp"

#include <cassert>
#include <cstring>

#include "platform/sfs/protocol/ProtocolError.hpp"

namespace platform::sfs::protocol {

base::Status MessageSplitter::feed(std::string_view bytes) {
  if (_failed) return base::Error{kMessageTooLarge, "message exceeds the size limit"};
  while (!bytes.empty()) {
    const auto* nul = static_cast<const char*>(std::memchr(bytes.data(), '\0', bytes.size()));
    const std::size_t take = nul ? static_cast<std::size_t>(nul - bytes.data()) : bytes.size();
    // Checked before appending, so `_partial` never outgrows `_max`; a message of exactly `_max`
    // bytes passes. Messages already queued stay available after the failure.
    if (_partial.size() + take > _max) {
      _failed = true;
      _partial.clear();
      return base::Error{kMessageTooLarge, "message exceeds the size limit of " + std::to_string(_max) + " bytes"};
    }
    _partial.append(bytes.data(), take);
    if (!nul) break;
    _ready.push_back(std::move(_partial));
    // A moved-from string has unspecified content, so it is emptied explicitly before the next
    // message.
    _partial.clear();
    bytes.remove_prefix(take + 1);
  }
  return base::okStatus();
}

std::string MessageSplitter::pop() {
  assert(!_ready.empty());
  std::string message = std::move(_ready.front());
  _ready.pop_front();
  return message;
}

void MessageSplitter::reset() {
  _partial.clear();
  _ready.clear();
  _failed = false;
}

base::Result<std::string> MessageSplitter::frame(std::string_view message) {
  if (message.find('\0') != std::string_view::npos)
    return base::Error{kUnsafeField, "a message cannot hold a NUL byte"};
  std::string framed;
  framed.reserve(message.size() + 1);
  framed.append(message);
  framed.push_back('\0');
  return framed;
}

}  // namespace platform::sfs::protocol
