#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/base/Result.hpp"
#include "platform/sfs/protocol/ExtensionAnswer.hpp"
#include "platform/sfs/protocol/ExtensionRequest.hpp"
#include "platform/sfs/protocol/SystemMessage.hpp"

namespace platform::sfs::protocol {

/**
 * Decodes one whole message (its NUL already removed). The first character picks the format: `<`
 * XML, `{` JSON, the separator the string format. Every byte is treated as hostile: input that is not
 * UTF-8, does not parse or lacks what its kind must carry is an error, which the caller turns into
 * closing that connection. Well-formed messages the protocol lets a peer ignore (a cross-domain
 * policy, another format's kinds) come back as `Ignored`.
 */
class MessageDecoder {
 public:
  /** Nesting beyond this in a JSON answer is refused. */
  static constexpr int kMaxJsonDepth = 32;

  struct Ignored {
    std::string what;  ///< a short name of what it was, for the debug trace
  };
  using FromServer = std::variant<Ignored, SystemMessage, ExtensionAnswer>;
  using FromClient = std::variant<Ignored, SystemMessage, ExtensionRequest>;

  /** What a client receives: system messages and extension answers. */
  static base::Result<FromServer> decodeFromServer(std::string_view message, char separator = '%');
  /** What a server receives: system messages and extension requests. */
  static base::Result<FromClient> decodeFromClient(std::string_view message, char separator = '%');
};

}  // namespace platform::sfs::protocol
