#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Result.hpp"

namespace platform::billing {

/**
 * A purchase the store charged, as the store's server gives it: the purchase data (a JSON text) and the
 * store's signature over its exact bytes, with the fields read from the data. The token and the
 * signature are secrets of the purchase: never log them.
 */
struct SignedPurchase {
  std::string purchaseData;
  std::string signature;

  std::string orderId;
  std::string token;
  std::string productId;
  std::string store;
  int quantity = 1;
  std::string price;
  std::string currency;
  std::int64_t purchaseTime = 0;
  std::string payload;

  /** Reads {"purchaseData": text, "signature": text}; purchase data without a token or product is an error. */
  static base::Result<SignedPurchase> read(const nlohmann::json& entry);
  /** What an App Store receipt stands for here: the JSON text {"purchaseData":..,"signature":..}. */
  std::string receipt() const;
};

/** One product as the store's server lists it. */
struct StoreListing {
  std::string productId;
  std::string title;
  std::string description;
  /** The price as a decimal text ("4.99"). */
  std::string price;
  /** The ISO code of the price's currency ("EUR"). */
  std::string currency;
  /** The price as the store shows it ("4.99 €"). */
  std::string localizedPrice;
};

}  // namespace platform::billing
