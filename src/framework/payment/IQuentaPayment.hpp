#pragma once

#include <string>
#include <vector>

#include "framework/payment/StoreProduct.hpp"
#include "platform/signals/Signal.hpp"

namespace framework::payment {

/**
 * A purchase as the store wrapper reports it, in order: the platform name ("android" or "ios"), the
 * transaction id or purchase token, the store's product identifier, the receipt: the store's signed
 * proof of the purchase, the JSON text {"purchaseData": .., "signature": ..} that the game server
 * checks. The store engine appends the shop id of the item bought before handing it on.
 *
 * Failure records: a failed purchase is four items, the platform, the transaction id (may be empty),
 * the product id and the store's error text; a purchase the player cancelled is two items, the
 * platform and the transaction id; a purchase asked of a device without a store is the empty list.
 * Tokens and receipts are secrets: never log them.
 */
using PurchaseRecord = std::vector<std::string>;

/** A platform store (Google Play billing, StoreKit, the iPad's product store), driven by the store engine. */
class IQuentaPayment {
 public:
  virtual ~IQuentaPayment() = default;

  /** Starts a purchase of the product in the platform store. */
  virtual void purchaseProduct(const std::string& productId) = 0;
  /**
   * Tells the store that the oldest delivered purchase of the product is credited: Google Play consumes
   * it, the App Store finishes its transaction. Until then the store hands it out again at every start.
   */
  virtual void consumeProduct(const std::string& productId) = 0;

  /** The store or its product details could not be loaded; carries the store's error text. */
  virtual platform::signals::Signal<const std::string&>& sigLoadError() = 0;
  /** The store's product list. */
  virtual platform::signals::Signal<const std::vector<StoreProduct>&>& sigLoaded() = 0;
  /** A purchase completed. */
  virtual platform::signals::Signal<const PurchaseRecord&>& sigCompleted() = 0;
  /** A purchase failed. */
  virtual platform::signals::Signal<const PurchaseRecord&>& sigError() = 0;
  /** The owned purchases the store reported when the wrapper started (Google Play). */
  virtual platform::signals::Signal<const std::vector<PurchaseRecord>&>& sigInventory() = 0;
  /** The product identifiers this wrapper handles. */
  virtual const std::vector<std::string>& products() const = 0;
};

}  // namespace framework::payment
