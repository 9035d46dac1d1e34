/*
 * Turns the shared transaction store's answers into signals that carry lists of products or
 * transactions. Listings and restores go through the base class, purchases straight to _store. A
 * transaction's identifier is the purchase's order id, or its token when it has none, and
 * finishTransaction needs that same identifier to find the purchase again.
 */
#include "platform/billing/HostedProductStore.hpp"

#include "platform/base/Text.hpp"

namespace platform::billing {

HostedProductStore::HostedProductStore(HostedStore::Services services, bool available)
    : HostedTransactionStore(std::move(services), STORE, available) {}

ProductStore::Transaction HostedProductStore::toTransaction(const SignedPurchase& purchase) {
  return {HostedStore::transactionId(purchase), purchase.productId, purchase.receipt(), {}};
}

std::vector<ProductStore::Transaction> HostedProductStore::toTransactions(const Purchases& purchases) {
  std::vector<Transaction> transactions;
  for (const auto& purchase : purchases) transactions.push_back(toTransaction(purchase));
  return transactions;
}

void HostedProductStore::requestProductInfo(const std::vector<std::string>& productIds) {
  requestListings(
      productIds,
      [this](base::Result<std::vector<StoreListing>> listings) {
        if (!listings) return productDetailsFailed.dispatch(listings.error().message);
        std::vector<Product> products;
        // A price text that is not wholly a number becomes 0: "4.99" gives 4.99, but "4,99" gives
        // 0. With currency "EUR" the locale reads "es_ES@currency=EUR".
        for (const auto& l : *listings)
          products.push_back({l.productId, l.title, l.description, base::parseNumber<double>(l.price).value_or(0),
                              std::string(LOCALE) + "@currency=" + l.currency});
        productDetailsSucceeded.dispatch(products);
      },
      [this](const Purchases& unfinished) {
        // Listeners get no signal for an empty queue, so a succeeded list from here holds at least
        // one transaction.
        if (!unfinished.empty()) purchaseTransactionSucceeded.dispatch(toTransactions(unfinished));
      });
}

void HostedProductStore::makePurchaseTransaction(const std::string& productId, int quantity) {
  _store.buy(productId, quantity, [this, productId](HostedStore::Outcome outcome) {
    switch (outcome.kind) {
      case HostedStore::Outcome::Kind::Cancelled:
        // Nothing was charged, so there is no identifier or receipt; the product id alone tells
        // which purchase ended.
        return purchaseTransactionCancelled.dispatch({Transaction{"", productId, "", {}}});
      case HostedStore::Outcome::Kind::Failed:
        return purchaseTransactionFailed.dispatch({Transaction{"", productId, "", outcome.error}});
      case HostedStore::Outcome::Kind::Charged:
        // The unfinished handler has already announced this transaction, so a second signal would
        // report one charge twice.
        if (deliveredByQueue(outcome.purchase)) return;
        return purchaseTransactionSucceeded.dispatch({toTransaction(outcome.purchase)});
    }
  });
}

void HostedProductStore::restoreTransactions() {
  restore([this](base::Result<Purchases> pending) {
    // A failed restore shares the failed-purchase signal, with both ids empty because it concerns
    // no single product.
    if (!pending) return purchaseTransactionFailed.dispatch({Transaction{"", "", "", pending.error().message}});
    if (!pending->empty()) purchaseTransactionSucceeded.dispatch(toTransactions(*pending));
  });
}

}  // namespace platform::billing
