#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "framework/payment/PaymentSignals.hpp"
#include "platform/billing/ProductStore.hpp"

namespace framework::payment {

/**
 * The iPad's store: the runtime's product store, turned into what the StoreKit wrapper delivers
 * (store product records with a price label, purchase records). A delivered transaction is finished
 * when the store engine says the game server has credited it (`consumeProduct`).
 */
class ProductStorePayment final : public PaymentSignals {
 public:
  static constexpr const char* PLATFORM = "ios";

  ProductStorePayment(platform::billing::ProductStore& store, std::vector<std::string> products);
  ~ProductStorePayment() override;

  void purchaseProduct(const std::string& productId) override;
  void consumeProduct(const std::string& productId) override;
  void restoreTransactions() { _store.restoreTransactions(); }

  /**
   * The price label: the price's text, a blank and the symbol of the price locale's currency (none when
   * unknown): "0.99 €" for "es_ES@currency=EUR" as for "en_US@currency=EUR", as the other stores and the
   * server's catalogue write it.
   */
  static std::string priceLabel(double price, const std::string& priceLocale);
  /** The price as the shortest decimal text that reads back as the same number ("0.99", "2"). */
  static std::string priceText(double price);

 private:
  platform::billing::ProductStore& _store;
  bool _listening = false;
  std::map<std::string, std::deque<std::string>> _unfinished;
};

}  // namespace framework::payment
