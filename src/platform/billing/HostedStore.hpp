#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/billing/PurchaseConfirmation.hpp"
#include "platform/billing/StoreHost.hpp"
#include "platform/runtime/Scheduler.hpp"

namespace platform::billing {

/**
 * What the three store stand-ins share: the store's server, the player's confirmation before a charge,
 * the listings seen so far (the confirmation names the product and its price), and the purchases
 * charged and not yet consumed, by transaction id.
 */
class HostedStore {
 public:
  struct Services {
    runtime::Scheduler& scheduler;
    net::Loader& loader;
    /** The maker's web host ("http://host:port"), which stands in for the store's server. */
    std::string webHost;
    native::NativeAlert& alert;
    /** The on-screen sheet shown while the confirmation is open; none: the dialog alone. */
    PurchaseConfirmation::Sheet sheet;
  };

  /** The outcome of a purchase: charged (with the signed purchase), cancelled, or failed (with why). */
  struct Outcome {
    enum class Kind { Charged, Cancelled, Failed } kind = Kind::Failed;
    SignedPurchase purchase;
    std::string error;
  };

  HostedStore(Services services, std::string store, std::string storeName);
  ~HostedStore();

  StoreHost& host() { return _host; }
  /** Runs fn later on the loop, unless the store is gone by then. */
  void later(std::function<void()> fn);

  /** Remembers listings for the confirmation. */
  void remember(const std::vector<StoreListing>& listings);
  /** Asks the player, then charges: one outcome, later. */
  void buy(const std::string& productId, int quantity, std::function<void(Outcome)> done);

  /** Keeps a charged purchase until it is consumed. */
  void own(const SignedPurchase& purchase) {
    _owned[purchase.orderId.empty() ? purchase.token : purchase.orderId] = purchase;
  }
  /** The owned purchase of the transaction id, or none. */
  const SignedPurchase* owned(const std::string& transactionId) const;
  /** The oldest owned purchase of the product, or none. */
  const SignedPurchase* ownedProduct(const std::string& productId) const;
  /** Consumes the owned purchase of the transaction id at the store (a no-op for an unknown one). */
  void consume(const std::string& transactionId, std::function<void(base::Status)> done = {});

  /** The transaction id a purchase is known by: its order id, or its token when it has none. */
  static std::string transactionId(const SignedPurchase& purchase) {
    return purchase.orderId.empty() ? purchase.token : purchase.orderId;
  }

 private:
  Services _services;
  StoreHost _host;
  PurchaseConfirmation _confirmation;
  std::map<std::string, StoreListing> _listings;
  std::map<std::string, SignedPurchase> _owned;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::billing
