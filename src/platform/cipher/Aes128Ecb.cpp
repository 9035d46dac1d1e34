/*
 * Enciphers and deciphers whole texts with two OpenSSL contexts, one per direction, that are keyed
 * when the object is made. The factories check the key and return an error instead of a half-built
 * object. After that, each call restarts its context and runs update and final over the text,
 * which changes the context even though the methods are const. The hex variants only wrap the byte
 * variants.
 */
#include "platform/cipher/Aes128Ecb.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>

#include "platform/cipher/Hex.hpp"

namespace platform::cipher {

namespace {

// Frees a context on every path, including the early error returns in fromKey() and copy().
struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

const unsigned char* bytesOf(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

// One context per direction, keyed once; each call only restarts it, which keeps the key schedule.
struct Aes128Ecb::Contexts {
  CtxPtr encrypt;
  CtxPtr decrypt;
};

Aes128Ecb::Aes128Ecb(std::unique_ptr<Contexts> contexts) : _contexts(std::move(contexts)) {}
// Defaulted here because destroying the unique_ptr needs the full definition of Contexts. A
// moved-from object has no contexts and must not be used for enciphering or copying.
Aes128Ecb::Aes128Ecb(Aes128Ecb&&) noexcept = default;
Aes128Ecb& Aes128Ecb::operator=(Aes128Ecb&&) noexcept = default;
Aes128Ecb::~Aes128Ecb() = default;

base::Result<Aes128Ecb> Aes128Ecb::fromHexKey(std::string_view hexKey) {
  if (hexKey.size() != 2 * kKeySize) return base::Error{1, "the cipher key must be 32 hexadecimal digits"};
  auto bytes = Hex::decode(hexKey);
  if (!bytes) return base::Error{1, "the cipher key must be 32 hexadecimal digits"};
  auto result = fromKey(*bytes);
  // The contexts have taken the key by now, so the decoded copy is wiped. OPENSSL_cleanse is used
  // because a compiler may drop a plain memset on memory that is about to be freed.
  OPENSSL_cleanse(bytes->data(), bytes->size());
  return result;
}

base::Result<Aes128Ecb> Aes128Ecb::fromKey(std::string_view keyBytes) {
  if (keyBytes.size() != kKeySize) return base::Error{1, "the cipher key must be 16 bytes"};
  auto contexts = std::make_unique<Contexts>();
  contexts->encrypt.reset(EVP_CIPHER_CTX_new());
  contexts->decrypt.reset(EVP_CIPHER_CTX_new());
  if (!contexts->encrypt || !contexts->decrypt) return base::Error{2, "cipher context unavailable"};
  const auto* key = bytesOf(keyBytes);
  if (EVP_EncryptInit_ex(contexts->encrypt.get(), EVP_aes_128_ecb(), nullptr, key, nullptr) != 1 ||
      EVP_DecryptInit_ex(contexts->decrypt.get(), EVP_aes_128_ecb(), nullptr, key, nullptr) != 1)
    return base::Error{2, "cipher initialisation failed"};
  return Aes128Ecb(std::move(contexts));
}

// Copies the keyed state from context to context, so the key bytes need not be kept anywhere else
// for this.
base::Result<Aes128Ecb> Aes128Ecb::copy() const {
  auto contexts = std::make_unique<Contexts>();
  contexts->encrypt.reset(EVP_CIPHER_CTX_new());
  contexts->decrypt.reset(EVP_CIPHER_CTX_new());
  if (!contexts->encrypt || !contexts->decrypt) return base::Error{2, "cipher context unavailable"};
  if (EVP_CIPHER_CTX_copy(contexts->encrypt.get(), _contexts->encrypt.get()) != 1 ||
      EVP_CIPHER_CTX_copy(contexts->decrypt.get(), _contexts->decrypt.get()) != 1)
    return base::Error{2, "cipher copy failed"};
  return Aes128Ecb(std::move(contexts));
}

// Returns empty text on failure. Padded cipher text has at least 16 bytes, even for an empty
// input, so an empty result cannot be mistaken for a real one.
std::string Aes128Ecb::encrypt(std::string_view plain) const {
  // OpenSSL counts in int; texts that large never occur, and a message is capped far below.
  if (plain.size() > static_cast<std::size_t>(INT_MAX) - kBlockSize) return {};
  EVP_CIPHER_CTX* ctx = _contexts->encrypt.get();
  // One spare block leaves room for the padding. For 20 bytes in, the buffer has 36: update writes
  // 16, final writes the padded rest as 16 more, and the text is cut to 32.
  std::string out(plain.size() + kBlockSize, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int written = 0;
  int last = 0;
  // PKCS#5 padding is the context's default and always adds 1 to 16 bytes.
  if (EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, nullptr) != 1 ||
      EVP_EncryptUpdate(ctx, dst, &written, bytesOf(plain), static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx, dst + written, &last) != 1)
    return {};
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

base::Result<std::string> Aes128Ecb::decrypt(std::string_view cipher) const {
  // Empty input is refused too, because padding makes even an empty text one full block.
  if (cipher.empty() || cipher.size() % kBlockSize != 0 || cipher.size() > static_cast<std::size_t>(INT_MAX))
    return base::Error{3, "cipher text is not a whole number of blocks"};
  EVP_CIPHER_CTX* ctx = _contexts->decrypt.get();
  std::string out(cipher.size() + kBlockSize, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int written = 0;
  int last = 0;
  if (EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr, nullptr) != 1 ||
      EVP_DecryptUpdate(ctx, dst, &written, bytesOf(cipher), static_cast<int>(cipher.size())) != 1)
    return base::Error{3, "deciphering failed"};
  // Update holds back the last block until final has checked and removed its padding. For 32 bytes
  // in, update writes 16 and final 0 to 15. A wrong key usually shows here, as its output rarely
  // ends in valid padding.
  if (EVP_DecryptFinal_ex(ctx, dst + written, &last) != 1) return base::Error{3, "bad padding"};
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

std::string Aes128Ecb::encryptToHex(std::string_view plain) const { return Hex::encode(encrypt(plain)); }

// A hex error is passed on as it is; length and padding are left to decrypt().
base::Result<std::string> Aes128Ecb::decryptFromHex(std::string_view hex) const {
  auto bytes = Hex::decode(hex);
  if (!bytes) return bytes.error();
  return decrypt(*bytes);
}

}  // namespace platform::cipher
