#pragma once

#include <string>
#include <string_view>

#include "server/store/ProductCatalogue.hpp"

namespace server::zone {

/** The shop as the zone offers it: credit packs, the stage unlocks and the daily offer, priced in a currency. */
class ShopCatalogue {
 public:
  /**
   * The catalogue document for a platform: each item's `nameId` is its product id in the platform's
   * store; on the web it carries its product address as `producturl`. An empty currency prices in euros.
   */
  static std::string xml(const store::ProductCatalogue& catalogue, std::string_view platform,
                         std::string_view currency);
  /** One item's element, exactly as `xml` writes it. */
  static std::string item(const store::CatalogueItem& item, std::string_view platform, std::string_view currency);
  /** Whether code can be priced: empty, or three capital letters. */
  static bool validCurrency(std::string_view code);
};

}  // namespace server::zone
