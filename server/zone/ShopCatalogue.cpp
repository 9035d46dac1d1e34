/*
 * Builds the shop's XML by joining strings: xml walks the catalogue once, has item render each
 * entry and puts the text into one of three sections. No state is kept between calls.
 */
#include "server/zone/ShopCatalogue.hpp"

#include <algorithm>

namespace server::zone {

using store::CatalogueItem;
using store::ProductCatalogue;

bool ShopCatalogue::validCurrency(std::string_view code) {
  // The test covers A to Z only, so "EUR" passes while "eur" and "EURO" do not.
  return code.empty() ||
         (code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
}

std::string ShopCatalogue::item(const CatalogueItem& item, std::string_view platform, std::string_view currency) {
  const std::string_view storeName = ProductCatalogue::storeOf(platform);
  std::string flags;
  if (item.bestOffer) flags += " bestoffer=\"\"";
  if (item.shopMini) flags += " shopmini=\"\"";
  // For the web, storeName is the web store as well, so nameId and producturl carry the same
  // product id.
  if (storeName == store::WEB) flags += " producturl=\"" + item.productIn(store::WEB) + "\"";
  // Product ids are plain characters (the catalogue refuses others), so they need no escaping.
  return "<item id=\"" + std::to_string(item.id) + "\" type=\"" + std::to_string(item.type) + "\" nameId=\"" +
         item.productIn(storeName) + "\"" + flags + "><quantity>" + std::to_string(item.quantity) +
         "</quantity><prize>" + ProductCatalogue::priceText(item.cents) + "</prize><prize_tag>" +
         ProductCatalogue::priceLabel(item.cents, currency) + "</prize_tag><sale>" +
         (item.sale > 0 ? std::to_string(item.sale) : std::string()) + "</sale></item>";
}

std::string ShopCatalogue::xml(const ProductCatalogue& catalogue, std::string_view platform,
                               std::string_view currency) {
  std::string groups[3];
  // Item types count from 1 and must stay within 1 to 3: type 2 goes to groups[1], the unlocks.
  for (const CatalogueItem& entry : catalogue.items()) groups[entry.type - 1] += item(entry, platform, currency);
  return "<shop><packs>" + groups[0] + "</packs><unlocks>" + groups[1] + "</unlocks><offers>" + groups[2] +
         "</offers></shop>";
}

}  // namespace server::zone
