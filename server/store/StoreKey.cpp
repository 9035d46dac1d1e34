/*
 * Loads or creates the stores' signing key and rewrites the public key file from it on each
 * successful load, so the published key follows the private one even after that was replaced.
 */
#include "server/store/StoreKey.hpp"

#include <fstream>

#include "platform/cipher/Base64.hpp"

namespace server::store {

platform::base::Result<platform::cipher::Ed25519Signer> StoreKey::prepare(const std::filesystem::path& dataDir) {
  auto key = platform::cipher::Ed25519Signer::loadOrCreate(dataDir / PRIVATE_FILE);
  if (!key) return key.error();
  const auto publicFile = dataDir / PUBLIC_FILE;
  std::ofstream out(publicFile, std::ios::binary | std::ios::trunc);
  out << platform::cipher::Base64::encode(key->publicKey()) << '\n';
  if (!out) return platform::base::Error{1, "cannot write " + publicFile.string()};
  return key;
}

}  // namespace server::store
