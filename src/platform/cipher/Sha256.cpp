/*
 * Hashes the bytes in one OpenSSL call into a stack buffer, then spells the 32 digest bytes
 * through Hex.
 */
#include "platform/cipher/Sha256.hpp"

#include <openssl/sha.h>

#include "platform/cipher/Hex.hpp"

namespace platform::cipher {

std::string sha256Hex(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return Hex::encode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

}  // namespace platform::cipher
