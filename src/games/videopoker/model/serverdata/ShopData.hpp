#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "framework/payment/IQuentaPayment.hpp"
#include "framework/payment/StoreProduct.hpp"
#include "platform/base/Result.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::model::serverdata {

/**
 * The shop hub (all static): the server's shop catalogue, the item being bought, the store platform
 * and the purchase signals between the shop windows, the container controller and the mobile store
 * engine. The catalogue is an XML document whose `item` elements, wherever they stand below the
 * root, are the items on sale in catalogue order.
 */
class ShopData {
 public:
  static constexpr int TYPE_SHOP_PACK = 1;
  static constexpr int TYPE_STAGE_UNLOCK = 2;
  static constexpr int TYPE_DAILY_OFFER = 3;
  /** The full shop lays out this many credit packs and refuses a catalogue with more. */
  static constexpr int MAX_SHOP_PACKS = 6;

  /** The shop catalogue; none until the server's catalogue arrives. */
  inline static std::shared_ptr<pugi::xml_document> result;
  /** A copy of the catalogue item being bought; none when no purchase is under way. */
  inline static std::shared_ptr<pugi::xml_document> itemData;
  /** The shop id of the item being bought; -1 when none. */
  inline static int itemId = -1;
  /** The store platform: "web" until the mobile store engine sets the setting `platform`. */
  inline static std::string platform = "web";

  /** The catalogue was rebuilt with the store's prices, or a store purchase or product load failed. */
  inline static platform::signals::Signal<> refresh;
  /** Buy `itemData` in the platform store. */
  inline static platform::signals::Signal<> buy;
  /** A platform-store purchase completed; the record ends with the shop id of the item bought. */
  inline static platform::signals::Signal<const framework::payment::PurchaseRecord&> completed;
  /** A platform-store purchase failed. */
  inline static platform::signals::Signal<const framework::payment::PurchaseRecord&> error;
  /** The server's catalogue arrived on a platform other than "web". */
  inline static platform::signals::Signal<> getStoreInfo;
  /** The game server credited the oldest store purchase sent with "purchaseCompleted". */
  inline static platform::signals::Signal<> credited;
  /** The game server refused the oldest store purchase sent with "purchaseCompleted": nothing was credited. */
  inline static platform::signals::Signal<> creditRefused;

  /** Replaces `result` with the parsed catalogue text; malformed text is an error and keeps the old one. */
  static platform::base::Status parse(std::string_view text);
  /** The distinct `nameId` values of all items, in the order of first appearance. */
  static std::vector<std::string> getItemsName();
  /** Every item of the catalogue, in order; empty while there is none. */
  static std::vector<pugi::xml_node> getItems();
  /** The first item with that shop id, or an empty node. */
  static pugi::xml_node getItemById(int id);
  /** Makes a copy of the item `itemData`; an empty node clears it. */
  static void setItemData(pugi::xml_node item);
  /**
   * Replaces `result` with the catalogue rebuilt from the store's products: one item per catalogue
   * item and store product of the same identifier, carrying the store's price and price label.
   * Items the store does not sell are dropped. No products leave the catalogue as the server sent it.
   */
  static void rebuild(const std::vector<framework::payment::StoreProduct>& products);
};

}  // namespace games::videopoker::model::serverdata
