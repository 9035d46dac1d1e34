#include "platform/billing/PurchaseSignature.hpp"

#include <openssl/evp.h>

#include <memory>

namespace platform::billing {

base::Result<std::string> decodeBase64(std::string_view text) {
  const auto trimmedEnd = text.find_last_not_of(" \t\r\n");
  text = trimmedEnd == std::string_view::npos ? std::string_view{} : text.substr(0, trimmedEnd + 1);
  if (text.empty() || text.size() % 4 != 0) return base::Error{1, "not base64"};
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return base::Error{1, "not base64"};
  // EVP_DecodeBlock counts the padding as bytes.
  std::size_t size = static_cast<std::size_t>(n);
  if (text.ends_with("==")) size -= 2;
  else if (text.ends_with("=")) size -= 1;
  out.resize(size);
  return out;
}

base::Result<PurchaseSignature> PurchaseSignature::fromBase64(std::string_view key) {
  auto raw = decodeBase64(key);
  if (!raw || raw->size() != 32) return base::Error{1, "the store's public key is not base64 of a 32-byte key"};
  PurchaseSignature signature;
  std::copy(raw->begin(), raw->end(), signature._key.begin());
  return signature;
}

bool PurchaseSignature::verify(std::string_view data, std::string_view signatureBase64) const {
  auto signature = decodeBase64(signatureBase64);
  if (!signature || signature->size() != 64) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, _key.data(), _key.size()), &EVP_PKEY_free);
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
                          reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

}  // namespace platform::billing
