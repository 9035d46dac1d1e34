#pragma once

#include <optional>
#include <string_view>

#include "platform/base/Result.hpp"
#include "platform/cipher/Ed25519.hpp"

namespace platform::billing {

/**
 * The store's public key, as the deployment setting `storePublicKey` gives it (base64 of the raw 32-byte
 * Ed25519 key), and the check of a purchase's signature with it, as the billing library on a phone
 * checks what the store returns before it believes a purchase.
 */
class PurchaseSignature {
 public:
  /** An error when the text is not base64 of a 32-byte key. */
  static base::Result<PurchaseSignature> fromBase64(std::string_view key);

  /** Whether `signatureBase64` is the store's signature over the exact bytes of `data`. */
  bool verify(std::string_view data, std::string_view signatureBase64) const;

 private:
  explicit PurchaseSignature(cipher::Ed25519Verifier key) : _key(std::move(key)) {}
  cipher::Ed25519Verifier _key;
};

}  // namespace platform::billing
