#pragma once

#include <string>
#include <vector>

#include "platform/signals/Signal.hpp"

namespace platform::billing {

/**
 * The StoreKit plug-in as the game uses it: whether it works on the device and purchases are enabled,
 * the details of a product list, a purchase with a quantity, restoring, and finishing a transaction
 * once the game has delivered it (an unfinished one comes back at the next start). Results arrive
 * later on the signals.
 */
class StoreKit {
 public:
  struct Product {
    std::string productId;
    std::string title;
    std::string description;
    std::string price;
    std::string localizedPrice;
  };
  struct Transaction {
    std::string transactionId;
    std::string productId;
    /** Empty for a restored transaction without a receipt. */
    std::string receipt;
  };

  virtual ~StoreKit() = default;

  virtual bool isAvailable() const = 0;
  virtual void requestProductDetails(const std::vector<std::string>& productIds) = 0;
  virtual void purchase(const std::string& productId, int quantity) = 0;
  virtual void restoreTransactions() = 0;
  virtual void finishTransaction(const std::string& transactionId) = 0;

  platform::signals::Signal<const std::vector<Product>&> productDetailsLoaded;
  platform::signals::Signal<const std::string&> productDetailsFailed;
  platform::signals::Signal<const Transaction&> purchaseSucceeded;
  platform::signals::Signal<const std::string&> purchaseCancelled;
  /** (transaction, the store's error text). */
  platform::signals::Signal<const Transaction&, const std::string&> purchaseFailed;
  platform::signals::Signal<const Transaction&> transactionsRestored;
  platform::signals::Signal<const Transaction&, const std::string&> restoreFailed;
};

}  // namespace platform::billing
