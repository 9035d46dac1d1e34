/*
 * Turns a base64 key text into an Ed25519 verifier and checks base64 signatures over purchase data
 * with it.
 */
#include "platform/billing/PurchaseSignature.hpp"

#include "platform/cipher/Base64.hpp"

namespace platform::billing {

base::Result<PurchaseSignature> PurchaseSignature::fromBase64(std::string_view key) {
  auto verifier = cipher::Ed25519Verifier::fromBase64(key);
  if (!verifier) return base::Error{1, "the store's public key is not base64 of a 32-byte key"};
  return PurchaseSignature(std::move(*verifier));
}

bool PurchaseSignature::verify(std::string_view data, std::string_view signatureBase64) const {
  // A signature that is not base64 gives false, the same as one that does not match.
  auto signature = cipher::Base64::decode(signatureBase64);
  return signature && _key.verify(data, *signature);
}

}  // namespace platform::billing
