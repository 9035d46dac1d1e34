#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/base/Result.hpp"
#include "platform/cipher/Aes128Ecb.hpp"
#include "platform/sfs/protocol/ExtensionRequest.hpp"
#include "platform/sfs/protocol/SystemMessage.hpp"
#include "server/ext/Request.hpp"
#include "server/net/Message.hpp"

namespace server::app {

/** An extension request with its command and parameters deciphered. */
struct DecipheredRequest {
  ext::Request request;
  /** Why a parameter could not be deciphered: the request is answered with this refusal, not served. */
  std::optional<platform::base::Error> refusal;
};

/**
 * Deciphers a request. A command that cannot be deciphered, or that an answer could not carry, is an
 * error (the message is garbage); so is none at all. A parameter that fails leaves a refusal.
 */
platform::base::Result<DecipheredRequest> decipher(const platform::cipher::Aes128Ecb& cipher,
                                                   const platform::sfs::protocol::ExtensionRequest& wire);

/** A client's message, decoded and deciphered on its I/O thread. */
struct IncomingMessage final : net::Inbound {
  /** Garbage: the connection is closed for it. */
  struct Malformed {
    std::string reason;
  };
  /** A well-formed kind a client may send but this server does not serve. */
  struct Ignored {
    std::string what;
  };
  std::variant<Malformed, Ignored, platform::sfs::protocol::SystemMessage, DecipheredRequest> content;
};

/** Reads the messages of one I/O thread's connections into `IncomingMessage`s, with a cipher of its own. */
class RequestReader final : public net::MessageReader {
 public:
  explicit RequestReader(platform::cipher::Aes128Ecb cipher) : _cipher(std::move(cipher)) {}
  std::unique_ptr<net::Inbound> read(std::string message) override;

 private:
  platform::cipher::Aes128Ecb _cipher;
};

}  // namespace server::app
