#pragma once

#include <optional>

#include "platform/billing/GooglePlayBilling.hpp"
#include "platform/billing/HostedStore.hpp"
#include "platform/billing/PurchaseSignature.hpp"

namespace platform::billing {

/**
 * The Google Play stand-in over the store's server ("googleplay"). As the real library does, it
 * believes a purchase only when its signature verifies under the public key the service was started
 * with: a charge whose signature does not verify is a failed purchase, an owned purchase whose
 * signature does not verify is left out of the inventory. Without a valid key the service is not
 * supported.
 */
class HostedGooglePlayBilling final : public GooglePlayBilling {
 public:
  static constexpr const char* STORE = "googleplay";
  static constexpr const char* BAD_SIGNATURE = "Signature verification failed";

  explicit HostedGooglePlayBilling(HostedStore::Services services);

  void startBillingService(const std::string& publicKey) override;
  void loadInventory(const std::vector<std::string>& productIds, bool withItemDetails) override;
  void purchaseItem(const std::string& productId) override;
  void consumeItem(const std::string& productId) override;

 private:
  bool verified(const SignedPurchase& purchase) const;
  static Purchase toPurchase(const SignedPurchase& purchase);

  HostedStore _store;
  std::optional<PurchaseSignature> _key;
};

}  // namespace platform::billing
