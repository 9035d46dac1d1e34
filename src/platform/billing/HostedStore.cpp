/*
 * Takes a purchase from the player's confirmation through the charge to its consumption, keeping
 * listings and unconsumed purchases in memory. A purchase becomes owned when it is charged or when
 * a caller hands it to own(), and consume() removes it, putting it back if the server refuses.
 * Scheduled, confirmation and consume callbacks share the _alive flag and read it before they
 * touch the store.
 */
#include "platform/billing/HostedStore.hpp"

namespace platform::billing {

// The host and the confirmation read from _services, not the moved-from parameter, so _services
// must stay declared before them.
HostedStore::HostedStore(Services services, std::string store, std::string storeName)
    : _services(std::move(services)),
      _host(_services.loader, _services.webHost, std::move(store)),
      _confirmation(_services.alert, std::move(storeName), _services.sheet) {}

// Callbacks hold their own share of the flag, so they can still read false after the store is
// gone.
HostedStore::~HostedStore() { *_alive = false; }

void HostedStore::later(std::function<void()> fn) {
  _services.scheduler.scheduleIn(0, [alive = _alive, fn = std::move(fn)] {
    if (*alive) fn();
  });
}

void HostedStore::remember(const std::vector<StoreListing>& listings) {
  for (const auto& listing : listings) _listings[listing.productId] = listing;
}

void HostedStore::buy(const std::string& productId, int quantity, std::function<void(Outcome)> done) {
  // A product never listed can still be bought; the confirmation then gets an offer with nothing
  // but its id filled in.
  StoreListing offer;
  offer.productId = productId;
  if (const auto it = _listings.find(productId); it != _listings.end()) offer = it->second;
  _confirmation.ask(offer, [this, alive = _alive, productId, quantity, done = std::move(done)](bool confirmed) {
    // A store destroyed while the question is open ends the purchase here, with no charge and no
    // outcome.
    if (!*alive) return;
    if (!confirmed) return done(Outcome{Outcome::Kind::Cancelled, {}, {}});
    _host.charge(productId, quantity, "", [this, done](base::Result<SignedPurchase> charged) {
      if (!charged) return done(Outcome{Outcome::Kind::Failed, {}, charged.error().message});
      // Owned before `done` runs, so the listener can consume or finish the purchase from inside
      // its callback.
      own(*charged);
      done(Outcome{Outcome::Kind::Charged, *charged, {}});
    });
  });
}

const SignedPurchase* HostedStore::owned(const std::string& transactionId) const {
  const auto it = _owned.find(transactionId);
  return it == _owned.end() ? nullptr : &it->second;
}

// On equal times the lower transaction id wins, as the map is walked in id order: times a=300,
// b=100, c=100 give b.
const SignedPurchase* HostedStore::ownedProduct(const std::string& productId) const {
  const SignedPurchase* oldest = nullptr;
  for (const auto& [id, purchase] : _owned)
    if (purchase.productId == productId && (!oldest || purchase.purchaseTime < oldest->purchaseTime))
      oldest = &purchase;
  return oldest;
}

void HostedStore::consume(const std::string& transactionId, std::function<void(base::Status)> done) {
  const auto it = _owned.find(transactionId);
  if (it == _owned.end()) {
    if (done) later([done] { done(base::Error{1, "the purchase is not owned"}); });
    return;
  }
  const SignedPurchase purchase = it->second;
  // Erased before the server answers, so a second consume of the same id meanwhile reports it as
  // not owned. The copy above supplies the token and the entry to restore.
  _owned.erase(it);
  _host.consume(purchase.token, [this, alive = _alive, purchase, done](base::Result<base::Nothing> consumed) {
    // Still owned at the store: it can be consumed again.
    if (!consumed && *alive) own(purchase);
    if (!done) return;
    if (!consumed) return done(consumed.error());
    done(base::okStatus());
  });
}

}  // namespace platform::billing
