#pragma once

#include <string>
#include <vector>

#include "framework/payment/PaymentSignals.hpp"
#include "platform/billing/GooglePlayBilling.hpp"

namespace framework::payment {

/**
 * The Android store: Google Play billing. It starts the billing service with the store's public key,
 * loads the owned purchases with the products' details, buys and consumes.
 *
 * A purchase is reported on `sigCompleted` as soon as the store has charged it, and consumed only
 * when the store engine says the game server has credited it (`consumeProduct`): a purchase the
 * server never credited stays owned, so the next start's inventory hands it out again. Owned purchases
 * found in the inventory are reported the same way, after `sigInventory` and `sigLoaded`.
 *
 * An unsupported service or an inventory that cannot be loaded is a load failure (`sigLoadError`),
 * not a purchase failure; the inventory is loaded again up to three times.
 */
class GoogleKitPayment final : public PaymentSignals {
 public:
  static constexpr const char* PLATFORM = "android";
  static constexpr int MAX_INVENTORY_RETRIES = 3;

  GoogleKitPayment(platform::billing::GooglePlayBilling& billing, std::vector<std::string> products, std::string key);
  ~GoogleKitPayment() override;

  void purchaseProduct(const std::string& productId) override;
  void consumeProduct(const std::string& productId) override;

  /** A text for the debug trace. */
  platform::signals::Signal<const std::string&> sigTrace;

  int inventoryRetries() const { return _retries; }

 private:
  void loadInventory();
  void onInventoryLoaded(const std::vector<platform::billing::GooglePlayBilling::Purchase>& owned,
                         const std::vector<platform::billing::GooglePlayBilling::ItemDetails>& details);
  void onInventoryFailed(const std::string& error);
  void onPurchaseSucceeded(const platform::billing::GooglePlayBilling::Purchase& purchase);
  static PurchaseRecord recordOf(const platform::billing::GooglePlayBilling::Purchase& purchase);

  platform::billing::GooglePlayBilling& _billing;
  int _retries = 0;
};

}  // namespace framework::payment
