#pragma once

#include <string>
#include <vector>

#include "platform/signals/Signal.hpp"

namespace platform::billing {

/**
 * The runtime's product store of the iPad as the game uses it: availability, product details with a
 * numeric price and a price locale ("en_US@currency=EUR"), purchase transactions with a quantity,
 * restoring, and finishing a delivered transaction. Results arrive later, as lists of transactions.
 */
class ProductStore {
 public:
  struct Product {
    std::string identifier;
    std::string title;
    std::string description;
    double price = 0;
    std::string priceLocale;
  };
  struct Transaction {
    std::string identifier;
    std::string productIdentifier;
    std::string receipt;
    /** The store's error text of a failed transaction. */
    std::string error;
  };

  virtual ~ProductStore() = default;

  virtual bool available() const = 0;
  virtual void requestProductInfo(const std::vector<std::string>& productIds) = 0;
  virtual void makePurchaseTransaction(const std::string& productId, int quantity) = 0;
  virtual void restoreTransactions() = 0;
  virtual void finishTransaction(const std::string& identifier) = 0;

  platform::signals::Signal<const std::vector<Product>&> productDetailsSucceeded;
  platform::signals::Signal<const std::string&> productDetailsFailed;
  platform::signals::Signal<const std::vector<Transaction>&> purchaseTransactionSucceeded;
  platform::signals::Signal<const std::vector<Transaction>&> purchaseTransactionFailed;
  platform::signals::Signal<const std::vector<Transaction>&> purchaseTransactionCancelled;
};

}  // namespace platform::billing
