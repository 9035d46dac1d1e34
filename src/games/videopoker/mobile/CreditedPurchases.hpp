#pragma once

#include <string>

namespace games::videopoker::mobile {

/**
 * The store purchases the game server has credited on this device, kept across runs in the local
 * store "vpCreditedPurchases" (owner-only, like every local store) as digests of their transaction
 * ids, never the ids themselves. A purchase whose consume at the store failed is handed out again at
 * the next start: found here, it is consumed without being handed to the server a second time, so the
 * player sees no second success for one payment. The newest `LIMIT` are kept.
 */
class CreditedPurchases {
 public:
  static constexpr const char* SO_NAME = "vpCreditedPurchases";
  static constexpr const char* KEY = "credited";
  static constexpr std::size_t LIMIT = 64;

  static bool contains(const std::string& transactionId);
  /** Remembers the purchase as credited; false (said in the log) when the store could not be written. */
  static bool remember(const std::string& transactionId);
};

}  // namespace games::videopoker::mobile
