/*
 * Holds the signals and product list behind the store interface, leaving a concrete wrapper to
 * implement buying and consuming. The wrapper dispatches on the protected members, while listeners
 * subscribe through the references that the public accessors return.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/payment/IQuentaPayment.hpp"

namespace framework::payment {

/** The signals and the product list every store wrapper holds. */
class PaymentSignals : public IQuentaPayment {
 public:
  // The accessors return the members themselves, not copies, so a reference kept by a caller is
  // valid only while the wrapper lives.
  platform::signals::Signal<const std::string&>& sigLoadError() override { return _sigLoadError; }
  platform::signals::Signal<const std::vector<StoreProduct>&>& sigLoaded() override { return _sigLoaded; }
  platform::signals::Signal<const PurchaseRecord&>& sigCompleted() override { return _sigCompleted; }
  platform::signals::Signal<const PurchaseRecord&>& sigError() override { return _sigError; }
  platform::signals::Signal<const std::vector<PurchaseRecord>&>& sigInventory() override { return _sigInventory; }
  const std::vector<std::string>& products() const override { return _products; }

 protected:
  // Protected, because only a derived wrapper is meant to supply the list.
  explicit PaymentSignals(std::vector<std::string> products) : _products(std::move(products)) {}

  platform::signals::Signal<const std::string&> _sigLoadError;
  platform::signals::Signal<const std::vector<StoreProduct>&> _sigLoaded;
  platform::signals::Signal<const PurchaseRecord&> _sigCompleted;
  platform::signals::Signal<const PurchaseRecord&> _sigError;
  platform::signals::Signal<const std::vector<PurchaseRecord>&> _sigInventory;
  std::vector<std::string> _products;
};

}  // namespace framework::payment
