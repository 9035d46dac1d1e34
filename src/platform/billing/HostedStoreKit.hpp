#pragma once

#include "platform/billing/HostedTransactionStore.hpp"
#include "platform/billing/StoreKit.hpp"

namespace platform::billing {

/**
 * The StoreKit stand-in over the store's server ("appstore"). A receipt is the signed purchase
 * (`SignedPurchase::receipt`), for the game server to check. Transactions the store charged and the
 * game never finished come back, as purchases, after the first product details of a run.
 */
class HostedStoreKit final : public StoreKit, private HostedTransactionStore {
 public:
  static constexpr const char* STORE = "appstore";

  /** `available` false: purchases are disabled on the device. */
  HostedStoreKit(HostedStore::Services services, bool available = true);

  bool isAvailable() const override { return _available; }
  void requestProductDetails(const std::vector<std::string>& productIds) override;
  void purchase(const std::string& productId, int quantity) override;
  void restoreTransactions() override;
  void finishTransaction(const std::string& transactionId) override { finish(transactionId); }

 private:
  static Transaction toTransaction(const SignedPurchase& purchase);
};

}  // namespace platform::billing
