#include "platform/billing/HostedStoreKit.hpp"

namespace platform::billing {

HostedStoreKit::HostedStoreKit(HostedStore::Services services, bool available)
    : _store(std::move(services), STORE, "App Store"), _available(available) {}

StoreKit::Transaction HostedStoreKit::toTransaction(const SignedPurchase& purchase) {
  return {HostedStore::transactionId(purchase), purchase.productId, purchase.receipt()};
}

void HostedStoreKit::requestProductDetails(const std::vector<std::string>& productIds) {
  _store.host().products(productIds, [this](base::Result<std::vector<StoreListing>> listings) {
    if (!listings) {
      productDetailsFailed.dispatch(listings.error().message);
    } else {
      _store.remember(*listings);
      std::vector<Product> products;
      for (const auto& l : *listings)
        products.push_back({l.productId, l.title, l.description, l.price, l.localizedPrice});
      productDetailsLoaded.dispatch(products);
    }
    deliverUnfinished();
  });
}

void HostedStoreKit::deliverUnfinished() {
  if (_queueDelivered) return;
  _queueDelivered = true;
  _store.host().pending([this](base::Result<std::vector<SignedPurchase>> pending) {
    if (!pending) return;  // the queue is asked again at the next start
    for (const auto& purchase : *pending) {
      if (_store.owned(HostedStore::transactionId(purchase))) continue;
      _store.own(purchase);
      purchaseSucceeded.dispatch(toTransaction(purchase));
    }
  });
}

void HostedStoreKit::purchase(const std::string& productId, int quantity) {
  _store.buy(productId, quantity, [this, productId](HostedStore::Outcome outcome) {
    switch (outcome.kind) {
      case HostedStore::Outcome::Kind::Cancelled: return purchaseCancelled.dispatch("");
      case HostedStore::Outcome::Kind::Failed:
        return purchaseFailed.dispatch(Transaction{"", productId, ""}, outcome.error);
      case HostedStore::Outcome::Kind::Charged: return purchaseSucceeded.dispatch(toTransaction(outcome.purchase));
    }
  });
}

void HostedStoreKit::restoreTransactions() {
  _store.host().pending([this](base::Result<std::vector<SignedPurchase>> pending) {
    if (!pending) return restoreFailed.dispatch(Transaction{}, pending.error().message);
    for (const auto& purchase : *pending) {
      _store.own(purchase);
      transactionsRestored.dispatch(toTransaction(purchase));
    }
  });
}

void HostedStoreKit::finishTransaction(const std::string& transactionId) { _store.consume(transactionId); }

}  // namespace platform::billing
