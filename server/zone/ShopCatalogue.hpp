#pragma once

#include <string>
#include <string_view>

namespace server::zone {

/** The shop as the zone offers it: credit packs, the stage unlocks and the daily offer, priced in a currency. */
class ShopCatalogue {
 public:
  /** The catalogue document; an empty currency prices in euros. */
  static std::string xml(std::string_view currency);
  /** Whether code can be priced: empty, or three capital letters. */
  static bool validCurrency(std::string_view code);
};

}  // namespace server::zone
