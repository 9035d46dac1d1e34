#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"

namespace server::store {

/** The stores a purchase can come from, by the names the store endpoints and purchase data use. */
inline constexpr std::string_view GOOGLE_PLAY = "googleplay";
inline constexpr std::string_view APP_STORE = "appstore";
inline constexpr std::string_view PRODUCT_STORE = "productstore";
/** The hosting page's payments: its product ids are the shop items' product addresses. */
inline constexpr std::string_view WEB = "web";

/** One thing the shop sells, with its product id in every store. */
struct CatalogueItem {
  static constexpr int CREDIT_PACK = 1;
  static constexpr int STAGE_UNLOCK = 2;
  static constexpr int DAILY_OFFER = 3;

  int id = 0;
  int type = CREDIT_PACK;
  std::int64_t quantity = 0;
  /** Price in cents of the catalogue's currency. */
  int cents = 0;
  /** Percentage of extra free credits; 0 for none. */
  int sale = 0;
  bool bestOffer = false;
  bool shopMini = false;
  /** The stage a stage unlock unlocks; 0 for the other types. */
  int stageId = 0;
  /** Product id by store name. */
  std::map<std::string, std::string, std::less<>> products;

  /** The credits a purchase gives: the quantity and the sale's extra, rounded down. */
  std::int64_t credits() const { return quantity + quantity * sale / 100; }
  /** The product id in the store; empty when the store does not sell it. */
  std::string productIn(std::string_view store) const;
};

/**
 * Everything the shop sells, read from the data folder's catalogue file (written with the defaults on
 * first start, so an operator sets the store product ids and prices there). The game server's shop
 * catalogue and the stores' product lists both come from it, so prices agree everywhere.
 */
class ProductCatalogue {
 public:
  static constexpr const char* FILE_NAME = "shop-catalogue.json";
  /** Prices are in this currency at every store. */
  static constexpr const char* CURRENCY = "EUR";

  /** Six credit packs, one unlock for every stage but the last, the daily offer. */
  static ProductCatalogue defaults();
  /** Reads `dataDir`/FILE_NAME, writing the defaults there first when it is missing. */
  static platform::base::Result<ProductCatalogue> loadOrCreate(const std::filesystem::path& dataDir);
  /** Checks every item: known type, positive price, unique ids and product ids, real stages. */
  static platform::base::Result<ProductCatalogue> parse(std::string_view jsonText);
  std::string toJson() const;

  const std::vector<CatalogueItem>& items() const { return _items; }
  const CatalogueItem* byId(int id) const;
  const CatalogueItem* byProduct(std::string_view store, std::string_view productId) const;

  /** The store a platform's catalogue names its products for ("android" buys at Google Play). */
  static std::string_view storeOf(std::string_view platform);
  /** A price in cents as stores write it: "4.99". */
  static std::string priceText(int cents);
  /**
   * A price's label, written alike on every platform and in every language: euros (also an empty
   * currency) as the number, a blank and "€" ("4.99 €", the form the iPad's store wrapper writes),
   * dollars as "$4.99", any other currency as the number, a blank and its code.
   */
  static std::string priceLabel(int cents, std::string_view currency);

 private:
  std::vector<CatalogueItem> _items;
};

}  // namespace server::store
