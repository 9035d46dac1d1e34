/*
 * Makes, stores and uses Ed25519 keys through OpenSSL. A signer comes from a PEM file, which is
 * created with a new key when it cannot be opened for reading; it signs messages and hands out its
 * public half as raw bytes or as a verifier. The verifier keeps only the raw public key and builds
 * the OpenSSL objects anew for each check. Signatures are raw bytes here, so base64 is the
 * caller's task.
 */
#include "platform/cipher/Ed25519.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <unistd.h>

#include <cstdio>

#include "platform/cipher/Base64.hpp"

namespace platform::cipher {

namespace {

constexpr std::size_t kPublicKeySize = 32;
constexpr std::size_t kSignatureSize = 64;

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// unique_ptr skips its deleter for a null pointer, so fclose is not called when opening failed.
struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

const unsigned char* bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Gives null when any step fails; loadOrCreate() turns that into an error.
Pkey generate() {
  EVP_PKEY* key = nullptr;
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                  EVP_PKEY_CTX_free);
  if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0 || EVP_PKEY_keygen(ctx.get(), &key) <= 0) return nullptr;
  return Pkey(key);
}

base::Status writePem(const std::filesystem::path& file, EVP_PKEY* key) {
  // Created for the owner only, and never over an existing file.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return base::Error{1, "cannot create the key file " + file.string()};
  // Once fdopen succeeds, the stream owns the descriptor and closes it. If it fails, the
  // descriptor is still ours, hence the explicit close below.
  std::unique_ptr<std::FILE, FileClose> out(::fdopen(fd, "w"));
  if (!out) {
    ::close(fd);
    return base::Error{1, "cannot write the key file " + file.string()};
  }
  // No cipher is given, so the key is written as unencrypted PEM; this is why the file is created
  // with owner-only rights.
  if (PEM_write_PrivateKey(out.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    return base::Error{1, "cannot write the key file " + file.string()};
  }
  return base::okStatus();
}

}  // namespace

struct Ed25519Signer::Key {
  Pkey pkey;
};

base::Result<Ed25519Verifier> Ed25519Verifier::fromBase64(std::string_view text) {
  auto raw = Base64::decode(text);
  // The size is checked as well because any base64 text decodes to some bytes, but only 32 of them
  // form a key.
  if (!raw || raw->size() != kPublicKeySize) return base::Error{1, "not the base64 text of an Ed25519 public key"};
  return Ed25519Verifier(std::move(*raw));
}

bool Ed25519Verifier::verify(std::string_view message, std::string_view signature) const {
  if (signature.size() != kSignatureSize) return false;
  Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(_raw), _raw.size()));
  MdCtx ctx(EVP_MD_CTX_new());
  // No digest is named because Ed25519 does its own hashing. For the same reason the message goes
  // to OpenSSL in one call and not in pieces.
  if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  // OpenSSL gives 0 for a mismatch and may give a negative value for other errors, so only exactly
  // 1 counts as verified.
  return EVP_DigestVerify(ctx.get(), bytes(signature), signature.size(), bytes(message), message.size()) == 1;
}

// An existing key is never replaced. A readable file without a usable key is an error, and a file
// that exists but cannot be opened makes writePem() fail, because it refuses to create over it.
base::Result<Ed25519Signer> Ed25519Signer::loadOrCreate(const std::filesystem::path& pemFile) {
  auto key = std::make_shared<Key>();
  if (std::unique_ptr<std::FILE, FileClose> in(std::fopen(pemFile.c_str(), "r")); in) {
    key->pkey.reset(PEM_read_PrivateKey(in.get(), nullptr, nullptr, nullptr));
    // The PEM reader accepts other key types too, so an RSA key would load and must be turned away
    // here.
    if (!key->pkey || EVP_PKEY_get_id(key->pkey.get()) != EVP_PKEY_ED25519) {
      return base::Error{1, "the key file " + pemFile.string() + " holds no Ed25519 private key"};
    }
    return Ed25519Signer(std::move(key));
  }
  key->pkey = generate();
  if (!key->pkey) return base::Error{1, "cannot make an Ed25519 key"};
  if (auto written = writePem(pemFile, key->pkey.get()); !written) return written.error();
  return Ed25519Signer(std::move(key));
}

// Returns the raw 64-byte signature, or empty text when OpenSSL fails; verify() rejects empty text
// by its length.
std::string Ed25519Signer::sign(std::string_view message) const {
  std::string signature(kSignatureSize, '\0');
  std::size_t size = signature.size();
  MdCtx ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, _key->pkey.get()) != 1 ||
      EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, bytes(message),
                     message.size()) != 1) {
    return {};
  }
  return signature;
}

std::string Ed25519Signer::publicKey() const {
  std::string raw(kPublicKeySize, '\0');
  std::size_t size = raw.size();
  if (EVP_PKEY_get_raw_public_key(_key->pkey.get(), reinterpret_cast<unsigned char*>(raw.data()), &size) != 1)
    return {};
  return raw;
}

// Skips the size check of fromBase64(). Should publicKey() fail, the verifier holds an empty key,
// which OpenSSL does not accept, and its verify() returns false.
Ed25519Verifier Ed25519Signer::verifier() const { return Ed25519Verifier(publicKey()); }

}  // namespace platform::cipher
