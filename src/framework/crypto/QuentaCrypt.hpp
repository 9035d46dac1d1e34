#pragma once

#include <string>
#include <string_view>

#include "platform/base/Result.hpp"
#include "platform/settings/DeploymentSettings.hpp"

namespace framework::crypto {

/**
 * Enciphers the texts the client puts into its requests to the game server: UTF-8 bytes, AES-128 in
 * ECB mode with PKCS#5 padding, written as lowercase hexadecimal text. The game server holds the same
 * key and deciphers them; answers come back plain and are never deciphered here.
 *
 * The key is the deployment's `cipherKey`, set once at start-up and never written to any log.
 */
class QuentaCrypt {
 public:
  /**
   * Takes the deployment's `cipherKey`.
   * @throws std::runtime_error saying what is wrong (never the key itself) when it is missing or
   * malformed: a start-up fault, caught in main().
   */
  static void configure(const platform::settings::DeploymentSettings& settings);
  /** Sets the key from 32 hexadecimal digits. Fails for a malformed key or when a key is already set. */
  static platform::base::Status setKey(std::string_view hexKey);
  static bool hasKey();
  /** Forgets the key (tests). */
  static void clearKey();

  /**
   * The enciphered form of text: 32 × (n div 16 + 1) hexadecimal digits for n UTF-8 bytes; the same
   * text always gives the same form.
   * @warning Needs a key; without one it gives the empty text (and asserts in debug builds).
   */
  static std::string encode(std::string_view text);
};

}  // namespace framework::crypto
