/*
 * Turns the signals of the Google Play billing service into the purchase records and product lists
 * that a store engine listens to. The constructor subscribes and starts the service; its ready
 * signal loads the inventory, whose answer goes out as owned purchases, products and then
 * completions. Buying and consuming are handed to the billing service, and their outcomes return
 * through the same subscriptions. The billing object is borrowed, so it must outlive this one.
 */
#include "framework/payment/GoogleKitPayment.hpp"

#include "platform/billing/SignedPurchase.hpp"

namespace framework::payment {

using platform::billing::GooglePlayBilling;

// The listeners go on before startBillingService, so an answer given during that call is heard.
GoogleKitPayment::GoogleKitPayment(GooglePlayBilling& billing, std::vector<std::string> products, std::string key)
    : PaymentSignals(std::move(products)), _billing(billing) {
  _billing.serviceReady.add([this] {
    loadInventory();
    sigTrace.dispatch("Ready");
  });
  _billing.serviceNotSupported.add([this](const std::string& error) {
    _sigLoadError.dispatch(error);
    sigTrace.dispatch("Unsupported");
  });
  _billing.inventoryLoaded.add([this](const auto& owned, const auto& details) { onInventoryLoaded(owned, details); });
  _billing.inventoryFailed.add([this](const std::string& error) { onInventoryFailed(error); });
  _billing.purchaseSucceeded.add([this](const GooglePlayBilling::Purchase& p) { onPurchaseSucceeded(p); });
  _billing.purchaseFailed.add([this](const std::string& productId, const std::string& error) {
    // No purchase token exists for a failure, so the transaction id is empty; the product id and
    // error text still take the third and fourth places.
    _sigError.dispatch(PurchaseRecord{PLATFORM, "", productId, error});
  });
  // The signal's text is dropped: a record of two items is what marks a cancellation.
  _billing.purchaseCancelled.add([this](const std::string&) { _sigError.dispatch(PurchaseRecord{PLATFORM, ""}); });
  _billing.consumeSucceeded.add(
      [this](const GooglePlayBilling::Purchase& p) { sigTrace.dispatch("Consumed: " + p.productId); });
  _billing.consumeFailed.add([this](const std::string&) { sigTrace.dispatch("ConsumeFailed"); });
  _billing.itemDetailsLoaded.add([this] { sigTrace.dispatch("onProductsLoaded"); });
  _billing.itemDetailsFailed.add([this](const std::string&) { sigTrace.dispatch("onProductsFailed"); });
  _billing.startBillingService(key);
}

// The listeners capture `this`, so they must be gone before the object is. Each signal is cleared
// whole, which presumes that the billing object serves one wrapper at a time.
GoogleKitPayment::~GoogleKitPayment() {
  _billing.serviceReady.removeAll();
  _billing.serviceNotSupported.removeAll();
  _billing.inventoryLoaded.removeAll();
  _billing.inventoryFailed.removeAll();
  _billing.purchaseSucceeded.removeAll();
  _billing.purchaseFailed.removeAll();
  _billing.purchaseCancelled.removeAll();
  _billing.consumeSucceeded.removeAll();
  _billing.consumeFailed.removeAll();
  _billing.itemDetailsLoaded.removeAll();
  _billing.itemDetailsFailed.removeAll();
}

void GoogleKitPayment::loadInventory() { _billing.loadInventory(_products, true); }

PurchaseRecord GoogleKitPayment::recordOf(const GooglePlayBilling::Purchase& purchase) {
  // The receipt joins the purchase data with its signature, and the token takes the transaction
  // id's place in the record.
  const platform::billing::SignedPurchase signedPurchase{.purchaseData = purchase.purchaseData,
                                                         .signature = purchase.signature};
  return {PLATFORM, purchase.token, purchase.productId, signedPurchase.receipt()};
}

void GoogleKitPayment::onInventoryLoaded(const std::vector<GooglePlayBilling::Purchase>& owned,
                                         const std::vector<GooglePlayBilling::ItemDetails>& details) {
  // A load that works gives later failures the full number of retries again.
  _retries = 0;
  sigTrace.dispatch("Purchases:" + std::to_string(owned.size()));
  sigTrace.dispatch("ItemDetails:" + std::to_string(details.size()));
  std::vector<PurchaseRecord> inventory;
  for (const auto& purchase : owned) inventory.push_back(recordOf(purchase));
  std::vector<StoreProduct> products;
  for (const auto& item : details) products.push_back({item.productId, "", "", item.price, ""});
  _sigInventory.dispatch(inventory);
  _sigLoaded.dispatch(products);
  // Charged in an earlier run and never credited: completed now, consumed once the server credits them.
  for (const auto& record : inventory) _sigCompleted.dispatch(record);
}

// The retry is decided and counted before anything is dispatched or loaded, so a failure raised
// inside loadInventory meets the new count. Failures one to three raise _retries to 1, 2 and 3 and
// load again; the fourth finds 3 < 3 false and stops. Listeners hear about each failure, including
// those that are retried.
void GoogleKitPayment::onInventoryFailed(const std::string& error) {
  const bool retry = _retries < MAX_INVENTORY_RETRIES;
  if (retry) ++_retries;
  _sigLoadError.dispatch(error);
  sigTrace.dispatch("InventoryFailed");
  if (retry) loadInventory();
}

void GoogleKitPayment::onPurchaseSucceeded(const GooglePlayBilling::Purchase& purchase) {
  _sigCompleted.dispatch(recordOf(purchase));
}

void GoogleKitPayment::purchaseProduct(const std::string& productId) { _billing.purchaseItem(productId); }

void GoogleKitPayment::consumeProduct(const std::string& productId) { _billing.consumeItem(productId); }

}  // namespace framework::payment
