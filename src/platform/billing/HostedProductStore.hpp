#pragma once

#include "platform/billing/HostedTransactionStore.hpp"
#include "platform/billing/ProductStore.hpp"

namespace platform::billing {

/**
 * The iPad product-store stand-in over the store's server ("productstore"): prices as numbers with the
 * price locale of the European store the server stands in for, "es_ES@currency=<code>" (the wrapper writes
 * "4.99 €" from it, as the other stores' stand-ins label their prices), receipts as the signed purchase
 * (`SignedPurchase::receipt`).
 * Unfinished transactions come back as succeeded ones after the first product details of a run.
 */
class HostedProductStore final : public ProductStore, private HostedTransactionStore {
 public:
  static constexpr const char* STORE = "productstore";
  static constexpr const char* LOCALE = "es_ES";

  HostedProductStore(HostedStore::Services services, bool available = true);

  bool available() const override { return _available; }
  void requestProductInfo(const std::vector<std::string>& productIds) override;
  void makePurchaseTransaction(const std::string& productId, int quantity) override;
  void restoreTransactions() override;
  void finishTransaction(const std::string& identifier) override { finish(identifier); }

 private:
  static Transaction toTransaction(const SignedPurchase& purchase);
  static std::vector<Transaction> toTransactions(const Purchases& purchases);
};

}  // namespace platform::billing
