#pragma once

#include "platform/billing/HostedStore.hpp"
#include "platform/billing/StoreKit.hpp"

namespace platform::billing {

/**
 * The StoreKit stand-in over the store's server ("appstore"). A receipt is the signed purchase
 * (`SignedPurchase::receipt`), for the game server to check. Transactions the store charged and the
 * game never finished come back, as purchases, after the first product details of a run, the way the
 * device's transaction queue hands them to a starting application.
 */
class HostedStoreKit final : public StoreKit {
 public:
  static constexpr const char* STORE = "appstore";

  /** `available` false: purchases are disabled on the device. */
  HostedStoreKit(HostedStore::Services services, bool available = true);

  bool isAvailable() const override { return _available; }
  void requestProductDetails(const std::vector<std::string>& productIds) override;
  void purchase(const std::string& productId, int quantity) override;
  void restoreTransactions() override;
  void finishTransaction(const std::string& transactionId) override;

 private:
  void deliverUnfinished();
  static Transaction toTransaction(const SignedPurchase& purchase);

  HostedStore _store;
  bool _available;
  bool _queueDelivered = false;
};

}  // namespace platform::billing
