/*
 * Answers billing calls from the store's server and announces as owned or bought just those
 * purchases whose signature verifies under the key given at start. startBillingService has to
 * succeed first, since without a key loading and buying end in a failure signal. Loading also
 * fills the two things the shared store keeps in memory: the listings its confirmation names and
 * the owned purchases consumeItem searches. A purchase from an earlier run can therefore be
 * consumed only after an inventory load.
 */
#include "platform/billing/HostedGooglePlayBilling.hpp"

#include "platform/runtime/Trace.hpp"

namespace platform::billing {

HostedGooglePlayBilling::HostedGooglePlayBilling(HostedStore::Services services)
    : _store(std::move(services), STORE, "Google Play") {}

GooglePlayBilling::Purchase HostedGooglePlayBilling::toPurchase(const SignedPurchase& purchase) {
  return {purchase.productId, purchase.token, purchase.purchaseData, purchase.signature};
}

// The key is tested first because the optional is empty until a start succeeds; no purchase
// verifies before then.
bool HostedGooglePlayBilling::verified(const SignedPurchase& purchase) const {
  return _key && _key->verify(purchase.purchaseData, purchase.signature);
}

void HostedGooglePlayBilling::startBillingService(const std::string& publicKey) {
  auto key = PurchaseSignature::fromBase64(publicKey);
  if (!key) {
    // A failed start also drops the key of an earlier good one, so loads and purchases are refused
    // until a valid key comes.
    _key.reset();
    // The message is copied into the callback, as `key` is gone when it runs.
    _store.later([this, why = key.error().message] { serviceNotSupported.dispatch(why); });
    return;
  }
  _key = *key;
  _store.later([this] { serviceReady.dispatch(); });
}

void HostedGooglePlayBilling::loadInventory(const std::vector<std::string>& productIds, bool withItemDetails) {
  if (!_key) {
    _store.later([this] { inventoryFailed.dispatch("the billing service is not started"); });
    return;
  }
  _store.host().pending([this, productIds, withItemDetails](base::Result<std::vector<SignedPurchase>> pending) {
    if (!pending) return inventoryFailed.dispatch(pending.error().message);
    std::vector<Purchase> owned;
    for (const auto& purchase : *pending) {
      if (!verified(purchase)) {
        runtime::Trace::write("Google Play: an owned purchase whose signature does not verify is left out");
        continue;
      }
      _store.own(purchase);
      owned.push_back(toPurchase(purchase));
    }
    // Without details the inventory is already complete, and productIds goes unused.
    if (!withItemDetails) return inventoryLoaded.dispatch(owned, {});
    // `owned` is copied along because it is local to this callback, while the inventory is
    // announced only when the listings answer.
    _store.host().products(productIds, [this, owned](base::Result<std::vector<StoreListing>> listings) {
      // Missing listings fail the whole load with two signals, details first. The purchases
      // recorded above stay owned in the store.
      if (!listings) {
        itemDetailsFailed.dispatch(listings.error().message);
        return inventoryFailed.dispatch(listings.error().message);
      }
      _store.remember(*listings);
      std::vector<ItemDetails> details;
      // The plain price stands in for an empty localized one: "4.99" with no localized text is
      // reported as "4.99".
      for (const auto& listing : *listings)
        details.push_back({listing.productId, listing.localizedPrice.empty() ? listing.price : listing.localizedPrice});
      itemDetailsLoaded.dispatch();
      inventoryLoaded.dispatch(owned, details);
    });
  });
}

void HostedGooglePlayBilling::purchaseItem(const std::string& productId) {
  if (!_key) {
    _store.later([this, productId] { purchaseFailed.dispatch(productId, "the billing service is not started"); });
    return;
  }
  _store.buy(productId, 1, [this, productId](HostedStore::Outcome outcome) {
    switch (outcome.kind) {
      case HostedStore::Outcome::Kind::Cancelled: return purchaseCancelled.dispatch(productId);
      case HostedStore::Outcome::Kind::Failed: return purchaseFailed.dispatch(productId, outcome.error);
      case HostedStore::Outcome::Kind::Charged:
        if (!verified(outcome.purchase)) return purchaseFailed.dispatch(productId, BAD_SIGNATURE);
        return purchaseSucceeded.dispatch(toPurchase(outcome.purchase));
    }
  });
}

void HostedGooglePlayBilling::consumeItem(const std::string& productId) {
  const SignedPurchase* owned = _store.ownedProduct(productId);
  if (!owned) {
    _store.later([this] { consumeFailed.dispatch("the item is not owned"); });
    return;
  }
  // A copy, because consume() erases the map entry `owned` points into before the server answers.
  const SignedPurchase purchase = *owned;
  _store.consume(HostedStore::transactionId(purchase), [this, purchase](base::Status consumed) {
    if (!consumed) return consumeFailed.dispatch(consumed.error().message);
    consumeSucceeded.dispatch(toPurchase(purchase));
  });
}

}  // namespace platform::billing
