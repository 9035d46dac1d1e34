/*
 * Holds one process-wide cipher and enciphers request texts with it. configure or setKey must
 * succeed before encode is used; a second key is refused until clearKey has run.
 */
#include "framework/crypto/QuentaCrypt.hpp"

#include <cassert>
#include <optional>
#include <stdexcept>

#include "platform/cipher/Aes128Ecb.hpp"
#include "platform/runtime/Trace.hpp"

namespace framework::crypto {

namespace {

// The one key of the process (the cipher's setting).
std::optional<platform::cipher::Aes128Ecb>& key() {
  static std::optional<platform::cipher::Aes128Ecb> k;
  return k;
}

}  // namespace

void QuentaCrypt::configure(const platform::settings::DeploymentSettings& settings) {
  auto hex = settings.cipherKey();
  if (!hex) throw std::runtime_error(hex.error().message);
  if (auto set = setKey(*hex); !set) throw std::runtime_error(set.error().message);
}

platform::base::Status QuentaCrypt::setKey(std::string_view hexKey) {
  if (key()) return platform::base::Error{1, "the cipher key is already set"};
  auto cipher = platform::cipher::Aes128Ecb::fromHexKey(hexKey);
  if (!cipher) return cipher.error();
  // Registered only once the key has proved well formed, and before the cipher is stored, so
  // encode cannot run with a key Trace has not been given.
  platform::runtime::Trace::addSecret(hexKey);
  key().emplace(std::move(*cipher));
  return platform::base::okStatus();
}

bool QuentaCrypt::hasKey() { return key().has_value(); }

void QuentaCrypt::clearKey() { key().reset(); }

std::string QuentaCrypt::encode(std::string_view text) {
  assert(key() && "QuentaCrypt::encode before the cipher key was set");
  // Still needed after the assert, which disappears when NDEBUG is defined; reading the empty
  // optional would be undefined.
  if (!key()) return {};
  return key()->encryptToHex(text);
}

}  // namespace framework::crypto
