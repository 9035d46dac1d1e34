// The splitter hands out exactly the NUL-ended messages of the stream, whatever the chunking, and
// stops at the size limit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/sfs/protocol/MessageSplitter.hpp"

using platform::sfs::protocol::MessageSplitter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte sets the limit, the second the chunk size; the rest is the stream.
  const std::size_t limit = 1 + data[0] % 64;
  const std::size_t chunk = 1 + data[1] % 16;
  const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);
  MessageSplitter splitter(limit);
  std::string rebuilt;
  bool failed = false;
  for (std::size_t at = 0; at < stream.size() && !failed; at += chunk) {
    failed = !splitter.feed(stream.substr(at, chunk)).ok();
    while (splitter.hasMessage()) {
      const std::string m = splitter.pop();
      if (m.size() > limit || m.find('\0') != std::string::npos) std::abort();
      rebuilt += m;
      rebuilt.push_back('\0');
    }
  }
  // Every message handed out is the stream's own, in order.
  if (stream.substr(0, rebuilt.size()) != rebuilt) std::abort();
  if (!failed && stream.rfind('\0') != std::string_view::npos && rebuilt.size() != stream.rfind('\0') + 1) std::abort();
  return 0;
}
