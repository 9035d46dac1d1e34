#pragma once

#include <filesystem>

#include "platform/base/Result.hpp"
#include "platform/cipher/Ed25519.hpp"

namespace server::store {

/** The stores' signing key pair, kept in the server's data folder. */
class StoreKey {
 public:
  static constexpr const char* PRIVATE_FILE = "store-private.pem";
  /** The public key, one line of base64 of its 32 raw bytes: what clients get as `storePublicKey`. */
  static constexpr const char* PUBLIC_FILE = "store-public.key";

  /** Reads the private key (making it, 0600, when missing) and writes the public key file beside it. */
  static platform::base::Result<platform::cipher::Ed25519Signer> prepare(const std::filesystem::path& dataDir);
};

}  // namespace server::store
