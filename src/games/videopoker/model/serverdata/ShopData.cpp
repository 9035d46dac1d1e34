/*
 * Keeps the shop catalogue as a shared XML document and answers queries by walking its `item`
 * elements afresh on each call. `parse` installs the server's document, `rebuild` swaps in one
 * priced by the store, and `ShopItem::from` turns a single node into typed fields. Nodes returned
 * by the getters point into the document held at that moment and must not be used once it is gone.
 */
#include "games/videopoker/model/serverdata/ShopData.hpp"

#include <algorithm>

#include "games/videopoker/model/entities/LenientNumber.hpp"
#include "games/videopoker/model/entities/ServerXml.hpp"
#include "games/videopoker/model/serverdata/ShopItem.hpp"
#include "platform/base/Text.hpp"

namespace games::videopoker::model::serverdata {

using entities::ServerXml;

ShopItem ShopItem::from(pugi::xml_node item) {
  ShopItem read;
  read.id = ServerXml::intOf(item.attribute("id"));
  read.type = ServerXml::intOf(item.attribute("type"));
  read.nameId = item.attribute("nameId").value();
  // Presence alone counts, here and for `shopmini`: an attribute with the value "false" still
  // gives true.
  read.bestoffer = static_cast<bool>(item.attribute("bestoffer"));
  read.shopmini = static_cast<bool>(item.attribute("shopmini"));
  read.producturl = item.attribute("producturl").value();
  read.quantity = ServerXml::intOf(item.child("quantity"));
  read.prizeTag = item.child("prize_tag").child_value();
  const std::string sale = item.child("sale").child_value();
  // Only non-blank text is converted, so an absent or whitespace-only `sale` stays none. A
  // quantity of 200 with a sale of 25 gives 50 extra credits.
  if (!platform::base::trim(sale).empty()) read.sale = entities::LenientNumber::toInt(sale);
  read.prize = item.child("prize").child_value();
  return read;
}

platform::base::Status ShopData::parse(std::string_view text) {
  auto parsed = ServerXml::parse(text);
  if (!parsed) return parsed.error();
  result = std::move(*parsed);
  return platform::base::okStatus();
}

std::vector<pugi::xml_node> ShopData::getItems() {
  if (!result) return {};
  return ServerXml::descendants(result->document_element(), "item");
}

std::vector<std::string> ShopData::getItemsName() {
  std::vector<std::string> names;
  for (auto item : getItems()) {
    std::string name = item.attribute("nameId").value();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }
  return names;
}

pugi::xml_node ShopData::getItemById(int id) {
  for (auto item : getItems())
    if (ServerXml::intOf(item.attribute("id")) == id) return item;
  return {};
}

void ShopData::setItemData(pugi::xml_node item) {
  if (!item) {
    itemData.reset();
    return;
  }
  auto copy = std::make_shared<pugi::xml_document>();
  // Clones the item with its children as the root element of its own document, so a purchase keeps
  // its data when `result` is replaced.
  copy->append_copy(item);
  itemData = std::move(copy);
}

void ShopData::rebuild(const std::vector<framework::payment::StoreProduct>& products) {
  if (products.empty() || !result) return;
  // iOS and the iPad show the store's localized price; Android its price.
  const bool localized = platform == "ios" || platform == "ipad";
  auto rebuilt = std::make_shared<pugi::xml_document>();
  auto root = rebuilt->append_child("xml");
  for (auto item : getItems()) {
    const std::string nameId = item.attribute("nameId").value();
    for (const auto& product : products) {
      if (product.identifier != nameId) continue;
      auto copy = root.append_child("item");
      copy.append_attribute("id") = item.attribute("id").value();
      copy.append_attribute("type") = item.attribute("type").value();
      copy.append_attribute("nameId") = product.identifier.c_str();
      // Written only when the source has it, because a reader takes any value as set.
      if (item.attribute("bestoffer")) copy.append_attribute("bestoffer") = "true";
      copy.append_child("quantity").text() = item.child("quantity").child_value();
      copy.append_child("prize").text() = product.price.c_str();
      copy.append_child("prize_tag").text() = (localized ? product.localizedPrice : product.price).c_str();
      copy.append_child("sale").text() = item.child("sale").child_value();
    }
  }
  // Swapped in last: the nodes walked above belong to the old document and would dangle if
  // `result` were replaced inside the loop.
  result = std::move(rebuilt);
}

}  // namespace games::videopoker::model::serverdata
