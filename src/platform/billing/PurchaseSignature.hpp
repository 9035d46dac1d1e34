#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"

namespace platform::billing {

/**
 * The store's public key, as the deployment setting `storePublicKey` gives it (base64 of the raw 32-byte
 * Ed25519 key), and the check of a purchase's signature with it, as the billing library on a phone
 * checks what the store returns before it believes a purchase.
 */
class PurchaseSignature {
 public:
  /** An error when the text is not base64 of exactly 32 bytes. */
  static base::Result<PurchaseSignature> fromBase64(std::string_view key);

  /** Whether `signatureBase64` is the store's signature over the exact bytes of `data`. */
  bool verify(std::string_view data, std::string_view signatureBase64) const;

 private:
  std::array<std::uint8_t, 32> _key{};
};

/** The bytes of a base64 text (standard alphabet, padded); none when it is not base64. */
base::Result<std::string> decodeBase64(std::string_view text);

}  // namespace platform::billing
