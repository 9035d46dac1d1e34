#include "platform/billing/HostedProductStore.hpp"

#include "platform/base/Text.hpp"

namespace platform::billing {

HostedProductStore::HostedProductStore(HostedStore::Services services, bool available)
    : _store(std::move(services), STORE, "App Store"), _available(available) {}

ProductStore::Transaction HostedProductStore::toTransaction(const SignedPurchase& purchase) {
  return {HostedStore::transactionId(purchase), purchase.productId, purchase.receipt(), {}};
}

void HostedProductStore::requestProductInfo(const std::vector<std::string>& productIds) {
  _store.host().products(productIds, [this](base::Result<std::vector<StoreListing>> listings) {
    if (!listings) {
      productDetailsFailed.dispatch(listings.error().message);
    } else {
      _store.remember(*listings);
      std::vector<Product> products;
      for (const auto& l : *listings)
        products.push_back({l.productId, l.title, l.description, base::parseNumber<double>(l.price).value_or(0),
                            "en_US@currency=" + l.currency});
      productDetailsSucceeded.dispatch(products);
    }
    deliverUnfinished();
  });
}

void HostedProductStore::deliverUnfinished() {
  if (_queueDelivered) return;
  _queueDelivered = true;
  _store.host().pending([this](base::Result<std::vector<SignedPurchase>> pending) {
    if (!pending) return;
    std::vector<Transaction> unfinished;
    for (const auto& purchase : *pending) {
      if (_store.owned(HostedStore::transactionId(purchase))) continue;
      _store.own(purchase);
      unfinished.push_back(toTransaction(purchase));
    }
    if (!unfinished.empty()) purchaseTransactionSucceeded.dispatch(unfinished);
  });
}

void HostedProductStore::makePurchaseTransaction(const std::string& productId, int quantity) {
  _store.buy(productId, quantity, [this, productId](HostedStore::Outcome outcome) {
    switch (outcome.kind) {
      case HostedStore::Outcome::Kind::Cancelled:
        return purchaseTransactionCancelled.dispatch({Transaction{"", productId, "", {}}});
      case HostedStore::Outcome::Kind::Failed:
        return purchaseTransactionFailed.dispatch({Transaction{"", productId, "", outcome.error}});
      case HostedStore::Outcome::Kind::Charged:
        return purchaseTransactionSucceeded.dispatch({toTransaction(outcome.purchase)});
    }
  });
}

void HostedProductStore::restoreTransactions() {
  _store.host().pending([this](base::Result<std::vector<SignedPurchase>> pending) {
    if (!pending) return purchaseTransactionFailed.dispatch({Transaction{"", "", "", pending.error().message}});
    std::vector<Transaction> restored;
    for (const auto& purchase : *pending) {
      _store.own(purchase);
      restored.push_back(toTransaction(purchase));
    }
    if (!restored.empty()) purchaseTransactionSucceeded.dispatch(restored);
  });
}

void HostedProductStore::finishTransaction(const std::string& identifier) { _store.consume(identifier); }

}  // namespace platform::billing
