#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"

namespace platform::cipher {

/**
 * AES-128 in ECB mode with PKCS#5 padding, over OpenSSL's libcrypto.
 *
 * Each 16-byte block is enciphered on its own under the key: no IV, no chaining, so the same text
 * always gives the same cipher text. That is what the game server speaks; it hides texts from a
 * casual reader and protects nothing more. The key bytes are wiped when the object goes.
 */
class Aes128Ecb {
 public:
  static constexpr std::size_t kKeySize = 16;
  static constexpr std::size_t kBlockSize = 16;

  /** A key of exactly 32 hexadecimal digits; anything else is an error (which never quotes the text). */
  static base::Result<Aes128Ecb> fromHexKey(std::string_view hexKey);
  static base::Result<Aes128Ecb> fromKey(std::string_view keyBytes);

  Aes128Ecb(Aes128Ecb&&) noexcept;
  Aes128Ecb& operator=(Aes128Ecb&&) noexcept;
  ~Aes128Ecb();

  /** The same key in contexts of its own: one object is used by one thread at a time, so each thread takes a copy. */
  base::Result<Aes128Ecb> copy() const;

  /** The padded cipher text: 16 × (n div 16 + 1) bytes for n bytes in. */
  std::string encrypt(std::string_view plain) const;
  /** Refuses a length that is not a whole number of blocks and a wrong padding. */
  base::Result<std::string> decrypt(std::string_view cipher) const;

  /** encrypt, written as lowercase hexadecimal text. */
  std::string encryptToHex(std::string_view plain) const;
  /** The inverse of encryptToHex; bad hex, length or padding is an error. */
  base::Result<std::string> decryptFromHex(std::string_view hex) const;

 private:
  struct Contexts;
  explicit Aes128Ecb(std::unique_ptr<Contexts> contexts);

  std::unique_ptr<Contexts> _contexts;
};

}  // namespace platform::cipher
