// Whatever a server sends, the client's decoder gives a message or an error, never a crash; an
// answer it accepts survives being written again in its own format.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "platform/sfs/protocol/ExtensionAnswer.hpp"
#include "platform/sfs/protocol/MessageDecoder.hpp"

using platform::sfs::protocol::ExtensionAnswer;
using platform::sfs::protocol::MessageDecoder;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

const ExtensionAnswer* answerOf(const platform::base::Result<MessageDecoder::FromServer>& r) {
  return r ? std::get_if<ExtensionAnswer>(&*r) : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view message(reinterpret_cast<const char*>(data), size);
  const auto decoded = MessageDecoder::decodeFromServer(message);
  if (!decoded) {
    check(!decoded.error().message.empty());
    return 0;
  }
  const ExtensionAnswer* answer = answerOf(decoded);
  if (!answer || answer->format == "str") return 0;
  const std::string again = answer->format == "xml" ? ExtensionAnswer::toXml(answer->data, answer->fromRoom)
                                                    : ExtensionAnswer::toJson(answer->data, answer->fromRoom);
  const auto redecoded = MessageDecoder::decodeFromServer(again);
  const ExtensionAnswer* back = answerOf(redecoded);
  check(back != nullptr);
  check(back->data == answer->data);
  check(back->fromRoom == answer->fromRoom);
  return 0;
}
