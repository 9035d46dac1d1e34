#pragma once

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace fakes {

/** A fresh Ed25519 key pair standing in for the store's: it signs purchase data as the store's server does. */
class TestStoreKey {
 public:
  TestStoreKey() : _key(nullptr, &EVP_PKEY_free) {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                    &EVP_PKEY_CTX_free);
    EVP_PKEY* key = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &key) != 1)
      throw std::runtime_error("no Ed25519 key");
    _key.reset(key);
  }

  /** Base64 of the raw 32-byte public key: the setting `storePublicKey`. */
  std::string publicKey() const {
    unsigned char raw[32];
    size_t size = sizeof raw;
    EVP_PKEY_get_raw_public_key(_key.get(), raw, &size);
    return base64(std::string(reinterpret_cast<char*>(raw), size));
  }

  std::string sign(const std::string& data) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char signature[64];
    size_t size = sizeof signature;
    EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, _key.get());
    EVP_DigestSign(ctx.get(), signature, &size, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    return base64(std::string(reinterpret_cast<char*>(signature), size));
  }

  /** The purchase data of a charge, as the store's server writes it. */
  static std::string purchaseData(const std::string& store, const std::string& productId, const std::string& token,
                                  long long time = 1700000000000) {
    return nlohmann::json{
        {"orderId", "GPA." + token}, {"token", token},    {"productId", productId}, {"store", store}, {"quantity", 1},
        {"price", "4.99"},           {"currency", "EUR"}, {"purchaseTime", time},   {"payload", ""}}
        .dump();
  }

  /** {"purchaseData":..,"signature":..} signed by this key (or by `forger` when given). */
  nlohmann::json signedPurchase(const std::string& data, const TestStoreKey* forger = nullptr) const {
    return {{"purchaseData", data}, {"signature", (forger ? *forger : *this).sign(data)}};
  }

  static std::string base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
  }

 private:
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> _key;
};

}  // namespace fakes
