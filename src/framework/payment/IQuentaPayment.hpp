#pragma once

#include <string>
#include <vector>

#include "framework/payment/StoreProduct.hpp"
#include "platform/signals/Signal.hpp"

namespace framework::payment {

/**
 * A purchase as the store wrapper reports it, in order: the platform name ("android" or "ios"), the
 * transaction id or purchase token, the store's product identifier, the receipt or purchase data. The
 * store engine appends the shop id of the item bought before handing it on. Failure records are lists
 * too, beginning with the platform name when the wrapper knows it. Tokens and receipts are secrets:
 * never log them.
 */
using PurchaseRecord = std::vector<std::string>;

/** A platform store (Google Play billing, StoreKit, the iPad's product store), driven by the store engine. */
class IQuentaPayment {
 public:
  virtual ~IQuentaPayment() = default;

  /** Starts a purchase of the product in the platform store. */
  virtual void purchaseProduct(const std::string& productId) = 0;
  /** Consumes an owned product so that it can be bought again (Google Play; others do nothing). */
  virtual void consumeProduct(const std::string& productId) = 0;

  /** The store or its product details could not be loaded; carries the runtime's error text. */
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
