#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/payment/IQuentaPayment.hpp"
#include "platform/analytics/InstallTracker.hpp"
#include "platform/billing/GooglePlayBilling.hpp"
#include "platform/billing/ProductStore.hpp"
#include "platform/billing/StoreKit.hpp"

namespace games::videopoker::mobile {

/**
 * The store engine of the phones: it joins the game server's shop catalogue (`ShopData`) to the
 * platform's store wrapper. It merges the store's prices into every catalogue the server sends, buys
 * the selected item's product on `ShopData.buy`, and hands each completed or failed purchase on
 * through `ShopData.completed` / `ShopData.error` as a purchase record.
 *
 * A completed purchase carries, as element 4, the shop id of its own product's catalogue item (the
 * selected one when it sells that product), so a purchase found pending at start-up completes with
 * the right item; when nothing is selected, that item becomes the selected one for its completion.
 * The store is told a purchase is done (`consumeProduct`) only when the game server has credited it
 * (`ShopData.credited`); a refused one stays pending at the store for the next start. A credited one
 * is remembered on the device (`CreditedPurchases`) before its consume: when the consume fails the
 * store hands it out again at the next start, and it is then consumed alone, not handed to the server
 * again, so one payment shows one success.
 *
 * Product details that cannot be loaded leave the server's catalogue as it is and raise no purchase
 * error. The engine lets go of `ShopData`'s signals when destroyed, so a later engine is the only one
 * that buys.
 */
class VideoPokerMobileStore {
 public:
  /** What the engine runs on: the platform's store plug-in and the shell's install tracker. */
  struct Stores {
    /** The platform setting: "android", "ios" or "ipad"; any other has no store. */
    std::string platform;
    platform::billing::GooglePlayBilling* googlePlay = nullptr;
    /** None: StoreKit does not work on the device. */
    platform::billing::StoreKit* storeKit = nullptr;
    platform::billing::ProductStore* productStore = nullptr;
    /** The store's public key for Google Play (the setting `storePublicKey`). */
    std::string publicKey;
    /** The App Store's built-in pack ids (a setting); empty: the catalogue's. */
    std::vector<std::string> appStoreProducts;
    /** The platform shell's install tracker; none when it was not started. */
    platform::analytics::InstallTracker* tracker = nullptr;
    /** The debug trace channel. */
    std::function<void(const std::string&)> trace;
  };

  /** The tracker's action names by product position. */
  static constexpr const char* TRACKER_ACTIONS[] = {"Pack1",         "Pack2",         "Pack3",         "Pack4",
                                                    "Pack5",         "Pack6",         "Unlock Tier 1", "Unlock Tier 2",
                                                    "Unlock Tier 3", "Unlock Tier 4", "Daily Offer"};

  explicit VideoPokerMobileStore(Stores stores);
  ~VideoPokerMobileStore();
  VideoPokerMobileStore(const VideoPokerMobileStore&) = delete;
  VideoPokerMobileStore& operator=(const VideoPokerMobileStore&) = delete;

  /**
   * The first catalogue refresh's check of the owned purchases found at start-up: it traces them and
   * consumes nothing, because each is consumed when the server credits it; consuming here as well would
   * consume a purchase before its credit, or twice.
   */
  void checkConsumables();

  /** The wrapper of the platform; none on a platform without a store. */
  framework::payment::IQuentaPayment* wrapper() const { return _wrapper.get(); }
  /** Product ids of the owned purchases the Android inventory reported. */
  const std::vector<std::string>& pendingConsumables() const { return _pendingConsumables; }
  /** The products with the store's prices, once the store has given them (on Android with its inventory). */
  const std::vector<framework::payment::StoreProduct>& storeProducts() const { return _products; }
  /** Purchases handed to the server and not credited or refused yet, oldest first. */
  std::size_t awaitingCredit() const { return _awaitingCredit.size(); }

  /** The tracker's name of the product at that position of the wrapper's list; the id itself beyond. */
  static std::string trackerAction(const std::vector<std::string>& products, const std::string& productId);

 private:
  void onStoreLoaded(const std::vector<framework::payment::StoreProduct>& products);
  void onStoreInfo();
  void onInventoryLoaded(const std::vector<framework::payment::PurchaseRecord>& owned);
  void onMobileStoreBuy();
  void onMobileStoreBuyCompleted(const framework::payment::PurchaseRecord& record);
  void onMobileStoreBuyError(const framework::payment::PurchaseRecord& record);
  void onMobileStoreLoadError(const std::string& error);
  void onCredited();
  void onCreditRefused();
  void trace(const std::string& text) const;

  Stores _stores;
  std::unique_ptr<framework::payment::IQuentaPayment> _wrapper;
  std::vector<framework::payment::StoreProduct> _products;
  std::vector<std::string> _pendingConsumables;
  struct Handed {
    std::string productId;
    std::string transactionId;
  };
  std::deque<Handed> _awaitingCredit;
};

}  // namespace games::videopoker::mobile
