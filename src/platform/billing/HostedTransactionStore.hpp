#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/billing/HostedStore.hpp"

namespace platform::billing {

/**
 * What the App Store's two stand-ins over the store's server share (StoreKit, the iPad's product
 * store): the listings remembered for the confirmation, the queue of transactions the store charged
 * and the game never finished, handed out once a run after the first product details the way the
 * device's queue hands them to a starting application, restoring, and finishing a transaction.
 */
class HostedTransactionStore {
 protected:
  using Purchases = std::vector<SignedPurchase>;
  using Listed = std::function<void(base::Result<std::vector<StoreListing>>)>;

  HostedTransactionStore(HostedStore::Services services, const std::string& store, bool available)
      : _store(std::move(services), store, "App Store"), _available(available) {}

  /** The products' listings (remembered when they came), then, once a run, the unfinished purchases. */
  void requestListings(const std::vector<std::string>& productIds, Listed listed,
                       std::function<void(const Purchases&)> unfinished);
  /** Every purchase still charged, owned again; or why the store could not say. */
  void restore(std::function<void(base::Result<Purchases>)> done);
  void finish(const std::string& transactionId) { _store.consume(transactionId); }
  /**
   * Whether the queue handed the purchase out already: the queue's answer can overtake the answer of
   * the charge that made it, and a transaction is delivered once.
   */
  bool deliveredByQueue(const SignedPurchase& purchase) const {
    return _queued.contains(HostedStore::transactionId(purchase));
  }

  HostedStore _store;
  bool _available;

 private:
  void deliverUnfinished(std::function<void(const Purchases&)> unfinished);

  bool _queueDelivered = false;
  std::set<std::string> _queued;
};

}  // namespace platform::billing
