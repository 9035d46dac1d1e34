#pragma once

#include <string>
#include <vector>

#include "platform/signals/Signal.hpp"

namespace platform::billing {

/**
 * The Google Play billing plug-in as the game uses it: start the service with the store's public key,
 * load the owned purchases with the details of a product list, buy, consume. Every result arrives
 * later on one of the signals, never inside the call.
 */
class GooglePlayBilling {
 public:
  /** An owned purchase: the purchase data (JSON text) and the store's signature over it. */
  struct Purchase {
    std::string productId;
    std::string token;
    std::string purchaseData;
    std::string signature;
  };
  /** A product's details: its id and its price as the store formats it. */
  struct ItemDetails {
    std::string productId;
    std::string price;
  };

  virtual ~GooglePlayBilling() = default;

  virtual void startBillingService(const std::string& publicKey) = 0;
  virtual void loadInventory(const std::vector<std::string>& productIds, bool withItemDetails) = 0;
  virtual void purchaseItem(const std::string& productId) = 0;
  /** Consumes the oldest owned purchase of the product. */
  virtual void consumeItem(const std::string& productId) = 0;

  platform::signals::Signal<> serviceReady;
  platform::signals::Signal<const std::string&> serviceNotSupported;
  platform::signals::Signal<const std::vector<Purchase>&, const std::vector<ItemDetails>&> inventoryLoaded;
  platform::signals::Signal<const std::string&> inventoryFailed;
  platform::signals::Signal<const Purchase&> purchaseSucceeded;
  /** (product id, the store's error text). */
  platform::signals::Signal<const std::string&, const std::string&> purchaseFailed;
  /** (product id). */
  platform::signals::Signal<const std::string&> purchaseCancelled;
  platform::signals::Signal<const Purchase&> consumeSucceeded;
  platform::signals::Signal<const std::string&> consumeFailed;
  platform::signals::Signal<> itemDetailsLoaded;
  platform::signals::Signal<const std::string&> itemDetailsFailed;
};

}  // namespace platform::billing
