/*
 * Adapts the runtime's product store to the common payment signals: products become priced store
 * records and transactions become purchase records. The constructor subscribes and requests the
 * product details. Delivered transaction ids wait in a queue per product until consumeProduct
 * finishes them, oldest first.
 */
#include "framework/payment/ProductStorePayment.hpp"

#include <charconv>

namespace framework::payment {

using platform::billing::ProductStore;

namespace {

// Takes the text after the first '=', up to a second one if present: "es_ES@currency=EUR" gives
// "EUR" and so "€". A locale without '=' or with another code gives an empty text.
std::string currencySymbol(const std::string& priceLocale) {
  const auto eq = priceLocale.find('=');
  if (eq == std::string::npos) return {};
  const auto next = priceLocale.find('=', eq + 1);
  const std::string code = priceLocale.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
  if (code == "EUR") return "€";
  if (code == "USD") return "$";
  if (code == "GBP") return "£";
  return {};
}

}  // namespace

// Without a precision, std::to_chars writes the shortest text that reads back exactly, with a
// point whatever the locale. It adds no terminating null, so the string is built from the end
// pointer; 32 characters hold any double in this form.
std::string ProductStorePayment::priceText(double price) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, price);
  return std::string(buffer, written.ptr);
}

std::string ProductStorePayment::priceLabel(double price, const std::string& priceLocale) {
  return priceText(price) + " " + currencySymbol(priceLocale);
}

ProductStorePayment::ProductStorePayment(ProductStore& store, std::vector<std::string> products)
    : PaymentSignals(std::move(products)), _store(store) {
  // Without a store nothing is subscribed or requested, and _listening stays false so that the
  // destructor leaves the store alone.
  if (!_store.available()) return;
  _listening = true;
  _store.purchaseTransactionSucceeded.add([this](const std::vector<ProductStore::Transaction>& done) {
    for (const auto& t : done) {
      // Queued before the dispatch, so a listener that calls consumeProduct at once finds the
      // transaction.
      _unfinished[t.productIdentifier].push_back(t.identifier);
      _sigCompleted.dispatch(PurchaseRecord{PLATFORM, t.identifier, t.productIdentifier, t.receipt});
    }
  });
  _store.purchaseTransactionFailed.add([this](const std::vector<ProductStore::Transaction>& failed) {
    // The store's error text, not the receipt: a failed purchase proves nothing and is no secret to send.
    for (const auto& t : failed)
      _sigError.dispatch(PurchaseRecord{PLATFORM, t.identifier, t.productIdentifier, t.error});
  });
  _store.purchaseTransactionCancelled.add([this](const std::vector<ProductStore::Transaction>& cancelled) {
    for (const auto& t : cancelled) _sigError.dispatch(PurchaseRecord{PLATFORM, t.identifier});
  });
  _store.productDetailsFailed.add([this](const std::string& error) { _sigLoadError.dispatch(error); });
  _store.productDetailsSucceeded.add([this](const std::vector<ProductStore::Product>& found) {
    std::vector<StoreProduct> loaded;
    for (const auto& p : found)
      loaded.push_back({p.identifier, p.title, p.description, priceText(p.price), priceLabel(p.price, p.priceLocale)});
    _sigLoaded.dispatch(loaded);
  });
  // Requested last, when the listeners for both outcomes are in place.
  _store.requestProductInfo(_products);
}

ProductStorePayment::~ProductStorePayment() {
  if (!_listening) return;
  _store.purchaseTransactionSucceeded.removeAll();
  _store.purchaseTransactionFailed.removeAll();
  _store.purchaseTransactionCancelled.removeAll();
  _store.productDetailsFailed.removeAll();
  _store.productDetailsSucceeded.removeAll();
}

void ProductStorePayment::purchaseProduct(const std::string& productId) {
  _store.makePurchaseTransaction(productId, 1);
}

// Finishes one transaction per call. With A and then B delivered for a product, the first call
// finishes A and the second B; a call with nothing queued does nothing.
void ProductStorePayment::consumeProduct(const std::string& productId) {
  auto it = _unfinished.find(productId);
  if (it == _unfinished.end() || it->second.empty()) return;
  // Copied, because pop_front destroys the queued string.
  const std::string identifier = it->second.front();
  it->second.pop_front();
  _store.finishTransaction(identifier);
}

}  // namespace framework::payment
