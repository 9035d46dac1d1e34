#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"
#include "platform/cipher/Ed25519.hpp"

namespace server::store {

/** What a store says of one charged purchase (its purchase data). */
struct StorePurchase {
  std::string orderId;
  /** Random and unique: the game server credits each token once. */
  std::string token;
  std::string productId;
  std::string store;
  int quantity = 1;
  /** Price per unit as the store writes it ("4.99") and its currency. */
  std::string price;
  std::string currency;
  std::int64_t purchaseTime = 0;
  std::string payload;
};

/**
 * A purchase as a store hands it out: the exact bytes of its purchase data (JSON text) and the base64
 * Ed25519 signature over them. Its receipt, the text a purchase record carries to the game server, is
 * the pair as one JSON object {"purchaseData": ..., "signature": ...}.
 */
struct SignedPurchase {
  std::string purchaseData;
  std::string signature;

  static SignedPurchase sign(const StorePurchase& purchase, const platform::cipher::Ed25519Signer& key);
  std::string receipt() const;
  /** The purchase, when the signature checks out over the data and the data is complete. */
  platform::base::Result<StorePurchase> verify(const platform::cipher::Ed25519Verifier& key) const;
  /** Reads a receipt; a malformed one is an error. */
  static platform::base::Result<SignedPurchase> fromReceipt(std::string_view receipt);
};

/**
 * A payment the hosting page made for one request id of the game server ("purchasePack" or
 * "getTransactionId"), as the page hands it back: a signed request "<signature>.<payload>", both in
 * URL-safe base64, the Ed25519 signature taken over the payload's base64 text.
 */
struct WebPayment {
  std::string orderId;
  std::int64_t requestId = 0;
  /** The product address of the shop item paid for. */
  std::string product;
  std::string amount;
  std::string currency;
  std::int64_t issuedAt = 0;

  std::string signedRequest(const platform::cipher::Ed25519Signer& key) const;
  static platform::base::Result<WebPayment> verify(std::string_view signedRequest,
                                                   const platform::cipher::Ed25519Verifier& key);
};

}  // namespace server::store
