/*
 * Fetches listings and pending purchases from the store's server and records them in _store before
 * passing them on, so the confirmation and finish() can find them. The queue and a running charge
 * may both report one purchase; the owned map and _queued settle which of them announces it.
 */
#include "platform/billing/HostedTransactionStore.hpp"

namespace platform::billing {

void HostedTransactionStore::requestListings(const std::vector<std::string>& productIds, Listed listed,
                                             std::function<void(const Purchases&)> unfinished) {
  _store.host().products(productIds, [this, listed = std::move(listed), unfinished = std::move(unfinished)](
                                         base::Result<std::vector<StoreListing>> listings) {
    if (listings) _store.remember(*listings);
    listed(std::move(listings));
    // Runs even when the listings failed, so unfinished purchases do not depend on them.
    deliverUnfinished(unfinished);
  });
}

void HostedTransactionStore::deliverUnfinished(std::function<void(const Purchases&)> unfinished) {
  if (_queueDelivered) return;
  // Set before the answer comes, so a second listing request meanwhile does not fetch the queue
  // again.
  _queueDelivered = true;
  _store.host().pending([this, unfinished = std::move(unfinished)](base::Result<Purchases> pending) {
    if (!pending) return;  // the queue is asked again at the next start
    Purchases fresh;
    for (const auto& purchase : *pending) {
      // Already owned means a charge or a restore in this run got it first and reports it itself.
      if (_store.owned(HostedStore::transactionId(purchase))) continue;
      _store.own(purchase);
      _queued.insert(HostedStore::transactionId(purchase));
      fresh.push_back(purchase);
    }
    unfinished(fresh);
  });
}

void HostedTransactionStore::restore(std::function<void(base::Result<Purchases>)> done) {
  _store.host().pending([this, done = std::move(done)](base::Result<Purchases> pending) {
    if (pending)
      for (const auto& purchase : *pending) _store.own(purchase);
    done(std::move(pending));
  });
}

}  // namespace platform::billing
