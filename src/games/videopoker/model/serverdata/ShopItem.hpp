#pragma once

#include <optional>
#include <string>

#include <pugixml.hpp>

namespace games::videopoker::model::serverdata {

/** One `item` of the shop catalogue, read into typed fields. */
struct ShopItem {
  /** The shop id: what a purchase names. */
  int id = 0;
  /** `ShopData::TYPE_SHOP_PACK`, `TYPE_STAGE_UNLOCK` or `TYPE_DAILY_OFFER`. */
  int type = 0;
  /** The platform store's product identifier. */
  std::string nameId;
  /** Shown in the best-offer look (the attribute is present). */
  bool bestoffer = false;
  /** The daily offer meant for the small out-of-credits shop (the attribute is present). */
  bool shopmini = false;
  std::string producturl;
  /** Credits the item gives. */
  int quantity = 0;
  /** Price label of the buy button. */
  std::string prizeTag;
  /** Percentage of extra credits; none when the item is not on sale (`sale` empty or absent). */
  std::optional<int> sale;
  /** The platform store's price; only in a catalogue rebuilt with the store's prices. */
  std::string prize;

  static ShopItem from(pugi::xml_node item);
  /** The extra credits of a sale: quantity × sale / 100; 0 when not on sale. */
  int saleCredits() const { return sale ? static_cast<int>(static_cast<long long>(quantity) * *sale / 100) : 0; }
};

}  // namespace games::videopoker::model::serverdata
