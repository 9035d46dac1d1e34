/*
 * Turns the shared transaction store's answers into StoreKit signals, one per transaction, while
 * products travel as one list with their prices left as the server's text. Unfinished purchases
 * arrive on the same signal as new ones, restored ones on a signal of their own.
 */
#include "platform/billing/HostedStoreKit.hpp"

namespace platform::billing {

HostedStoreKit::HostedStoreKit(HostedStore::Services services, bool available)
    : HostedTransactionStore(std::move(services), STORE, available) {}

StoreKit::Transaction HostedStoreKit::toTransaction(const SignedPurchase& purchase) {
  return {HostedStore::transactionId(purchase), purchase.productId, purchase.receipt()};
}

void HostedStoreKit::requestProductDetails(const std::vector<std::string>& productIds) {
  requestListings(
      productIds,
      [this](base::Result<std::vector<StoreListing>> listings) {
        if (!listings) return productDetailsFailed.dispatch(listings.error().message);
        std::vector<Product> products;
        for (const auto& l : *listings)
          products.push_back({l.productId, l.title, l.description, l.price, l.localizedPrice});
        productDetailsLoaded.dispatch(products);
      },
      [this](const Purchases& unfinished) {
        for (const auto& purchase : unfinished) purchaseSucceeded.dispatch(toTransaction(purchase));
      });
}

void HostedStoreKit::purchase(const std::string& productId, int quantity) {
  _store.buy(productId, quantity, [this, productId](HostedStore::Outcome outcome) {
    switch (outcome.kind) {
      case HostedStore::Outcome::Kind::Cancelled: return purchaseCancelled.dispatch("");
      case HostedStore::Outcome::Kind::Failed:
        // A failed purchase has no transaction id or receipt, so only the product id is filled in.
        return purchaseFailed.dispatch(Transaction{"", productId, ""}, outcome.error);
      case HostedStore::Outcome::Kind::Charged:
        // Once the queue has announced this transaction id, the charge's own answer stays silent,
        // or the listener would handle one charge twice.
        if (deliveredByQueue(outcome.purchase)) return;
        return purchaseSucceeded.dispatch(toTransaction(outcome.purchase));
    }
  });
}

void HostedStoreKit::restoreTransactions() {
  restore([this](base::Result<Purchases> pending) {
    if (!pending) return restoreFailed.dispatch(Transaction{}, pending.error().message);
    // Restoring does not filter: purchases already announced in this run are sent again, and an
    // empty answer sends no signal.
    for (const auto& purchase : *pending) transactionsRestored.dispatch(toTransaction(purchase));
  });
}

}  // namespace platform::billing
