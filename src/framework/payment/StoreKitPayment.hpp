#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "framework/payment/PaymentSignals.hpp"
#include "platform/billing/StoreKit.hpp"

namespace framework::payment {

/**
 * The iOS store: StoreKit. It loads the App Store's details of the products once, buys one unit, and
 * reports completed, failed and cancelled purchases as purchase records. A delivered transaction is
 * finished only when the store engine says the game server has credited it (`consumeProduct`), so an
 * uncredited one comes back at the next start.
 *
 * `products` is the built-in list of the App Store's pack ids (a deployment setting) when there is one,
 * else the list given.
 */
class StoreKitPayment final : public PaymentSignals {
 public:
  static constexpr const char* PLATFORM = "ios";
  static constexpr const char* NOT_SUPPORTED = "StoreKit only works on iOS!";
  static constexpr const char* PURCHASES_DISABLED = "this device has purchases disabled.";

  /** `storeKit` null: the plug-in does not work on the device. */
  StoreKitPayment(platform::billing::StoreKit* storeKit, std::vector<std::string> products,
                  std::vector<std::string> builtInProducts = {});
  ~StoreKitPayment() override;

  void purchaseProduct(const std::string& productId) override;
  void consumeProduct(const std::string& productId) override;
  void restoreTransactions() {}

  /** A restored transaction came without a receipt: the player must sign in to the store to restore it. */
  platform::signals::Signal<> sigLoginToRestore;

 private:
  void onDelivered(const platform::billing::StoreKit::Transaction& transaction);

  platform::billing::StoreKit* _storeKit;
  /** Delivered and not yet finished, oldest first, by product. */
  std::map<std::string, std::deque<std::string>> _unfinished;
};

}  // namespace framework::payment
