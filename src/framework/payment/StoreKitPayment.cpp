/*
 * Adapts StoreKit to the common payment signals, turning product details and transactions into
 * store records. Purchased and restored transactions share one path, which remembers the id and
 * reports a completion; consumeProduct later finishes the oldest id of that product. A null
 * _storeKit means that no store can be used, and the methods check it before they touch the
 * plug-in.
 */
#include "framework/payment/StoreKitPayment.hpp"

#include "platform/runtime/Trace.hpp"

namespace framework::payment {

using platform::billing::StoreKit;

// A built-in list that is not empty replaces the given one as the list that products() returns.
StoreKitPayment::StoreKitPayment(StoreKit* storeKit, std::vector<std::string> products,
                                 std::vector<std::string> builtInProducts)
    : PaymentSignals(builtInProducts.empty() ? products : std::move(builtInProducts)), _storeKit(storeKit) {
  if (!_storeKit) {
    platform::runtime::Trace::write(NOT_SUPPORTED);
    return;
  }
  if (!_storeKit->isAvailable()) {
    platform::runtime::Trace::write(PURCHASES_DISABLED);
    // Dropping the pointer makes disabled purchases look like a missing plug-in, so one null check
    // covers both cases later on.
    _storeKit = nullptr;
    return;
  }
  _storeKit->productDetailsLoaded.add([this](const std::vector<StoreKit::Product>& valid) {
    std::vector<StoreProduct> loaded;
    for (const auto& p : valid) loaded.push_back({p.productId, p.title, p.description, p.price, p.localizedPrice});
    _sigLoaded.dispatch(loaded);
  });
  _storeKit->productDetailsFailed.add([this](const std::string& error) { _sigLoadError.dispatch(error); });
  _storeKit->purchaseSucceeded.add([this](const StoreKit::Transaction& t) { onDelivered(t); });
  _storeKit->purchaseCancelled.add([this](const std::string& id) { _sigError.dispatch(PurchaseRecord{PLATFORM, id}); });
  _storeKit->transactionsRestored.add([this](const StoreKit::Transaction& t) {
    // Without a receipt there is no proof to credit, so the transaction is neither queued nor
    // reported as completed.
    if (t.receipt.empty()) return sigLoginToRestore.dispatch();
    onDelivered(t);
  });
  // Failed purchases and failed restores are reported alike, with the error text in the receipt's
  // place.
  const auto failed = [this](const StoreKit::Transaction& t, const std::string& error) {
    _sigError.dispatch(PurchaseRecord{PLATFORM, t.transactionId, t.productId, error});
  };
  _storeKit->purchaseFailed.add(failed);
  _storeKit->restoreFailed.add(failed);
  _storeKit->requestProductDetails(std::vector<std::string>(products));
}

StoreKitPayment::~StoreKitPayment() {
  // Null here means that the constructor returned before it added a listener.
  if (!_storeKit) return;
  _storeKit->productDetailsLoaded.removeAll();
  _storeKit->productDetailsFailed.removeAll();
  _storeKit->purchaseSucceeded.removeAll();
  _storeKit->purchaseCancelled.removeAll();
  _storeKit->transactionsRestored.removeAll();
  _storeKit->purchaseFailed.removeAll();
  _storeKit->restoreFailed.removeAll();
}

void StoreKitPayment::onDelivered(const StoreKit::Transaction& transaction) {
  // The id is queued first, so a listener may consume the product from within the dispatch.
  _unfinished[transaction.productId].push_back(transaction.transactionId);
  _sigCompleted.dispatch(
      PurchaseRecord{PLATFORM, transaction.transactionId, transaction.productId, transaction.receipt});
}

void StoreKitPayment::purchaseProduct(const std::string& productId) {
  // The empty record answers the caller at once; without it a purchase on a device without a store
  // would end in silence.
  if (!_storeKit) return _sigError.dispatch(PurchaseRecord{});
  _storeKit->purchase(productId, 1);
}

void StoreKitPayment::consumeProduct(const std::string& productId) {
  auto it = _unfinished.find(productId);
  if (!_storeKit || it == _unfinished.end() || it->second.empty()) return;
  // The id is copied before pop_front destroys it. Ids leave in order of delivery, one for each
  // credited purchase.
  const std::string transactionId = it->second.front();
  it->second.pop_front();
  _storeKit->finishTransaction(transactionId);
}

}  // namespace framework::payment
