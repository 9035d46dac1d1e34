/*
 * Builds the shop's item list from built-in defaults or from JSON text, then answers lookups and
 * formats prices. On loading, a missing file is first written from the defaults and then read back
 * like any other, so both sources pass the same checks. Each entry is first checked on its own,
 * then against the entries before it, and the first fault rejects the whole catalogue. Lookups
 * scan the list in order and return pointers into it, which stay valid only while the catalogue
 * lives and is not moved or changed.
 */
#include "server/store/ProductCatalogue.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "server/world/StageCatalog.hpp"

namespace server::store {

using nlohmann::json;
using platform::base::Error;
using platform::base::Result;

namespace {

// Serves twice: default items get a product id for each of these stores, and a loaded item may
// name no store outside this list.
constexpr std::array<std::string_view, 4> kStores{GOOGLE_PLAY, APP_STORE, PRODUCT_STORE, WEB};
constexpr int kStageUnlockCents = 199;
constexpr const char* kWebProducts = "/tombolix/videopoker/vendrake/products/";

// Derives the store ids from one short name: "chips1" becomes "videopoker.chips1" everywhere
// except on the web, where it becomes the path "/tombolix/videopoker/vendrake/products/chips1".
CatalogueItem defaultItem(int id, int type, std::int64_t quantity, int cents, int sale, const std::string& product) {
  CatalogueItem item;
  item.id = id;
  item.type = type;
  item.quantity = quantity;
  item.cents = cents;
  item.sale = sale;
  for (std::string_view store : kStores) {
    item.products[std::string(store)] = store == WEB ? kWebProducts + product : "videopoker." + product;
  }
  return item;
}

// Fields read with `at` are required, while those read with `value` fall back when missing. A
// field of the wrong type throws in both cases, so the one handler turns every such fault into an
// error.
Result<CatalogueItem> readItem(const json& entry) {
  if (!entry.is_object()) return Error{1, "an item is not an object"};
  CatalogueItem item;
  try {
    item.id = entry.at("id").get<int>();
    item.type = entry.at("type").get<int>();
    item.quantity = entry.value("quantity", std::int64_t{0});
    item.cents = entry.at("cents").get<int>();
    item.sale = entry.value("sale", 0);
    item.bestOffer = entry.value("bestoffer", false);
    item.shopMini = entry.value("shopmini", false);
    item.stageId = entry.value("stage", 0);
    for (const auto& [store, product] : entry.at("products").items()) item.products[store] = product.get<std::string>();
  } catch (const json::exception& e) {
    // The id is still 0 here when the id itself was the unreadable field, so the message then
    // speaks of item 0.
    return Error{1, "item " + std::to_string(item.id) + ": " + e.what()};
  }
  const std::string name = "item " + std::to_string(item.id);
  // A range test is enough because the type constants run without a gap from 1 to 3; a new type
  // must extend the upper end.
  if (item.type < CatalogueItem::CREDIT_PACK || item.type > CatalogueItem::DAILY_OFFER)
    return Error{1, name + ": unknown type"};
  if (item.cents <= 0 || item.quantity < 0 || item.sale < 0 || item.sale > 1000)
    return Error{1, name + ": price, quantity or sale out of range"};
  // Both sides must agree: an unlock needs a stage the catalogue knows, and any other type must
  // carry an id that finds none, which includes the 0 of a left-out stage.
  if ((item.type == CatalogueItem::STAGE_UNLOCK) != (world::StageCatalog::byId(item.stageId) != nullptr)) {
    return Error{1, name + ": a stage unlock names a stage, and only a stage unlock does"};
  }
  for (const auto& [store, product] : item.products) {
    if (std::find(kStores.begin(), kStores.end(), store) == kStores.end())
      return Error{1, name + ": unknown store " + store};
    // Product ids travel in XML attributes and URLs: plain characters only.
    const bool plain = !product.empty() && product.size() <= 200 &&
                       product.find_first_not_of(
                           "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-/") == std::string::npos;
    if (!plain) return Error{1, name + ": malformed product id"};
  }
  return item;
}

}  // namespace

// The map's transparent comparison lets a string_view be looked up without building a string
// first.
std::string CatalogueItem::productIn(std::string_view store) const {
  const auto it = products.find(store);
  return it == products.end() ? std::string() : it->second;
}

ProductCatalogue ProductCatalogue::defaults() {
  ProductCatalogue catalogue;
  // Columns are id, quantity, cents and sale percentage. Pack 2 therefore gives 5500 + 5500 * 10 /
  // 100 = 6050 credits for 4.99.
  constexpr std::array<std::array<int, 4>, 6> kPacks{{{1, 1000, 99, 0},
                                                      {2, 5500, 499, 10},
                                                      {3, 12000, 999, 20},
                                                      {4, 26000, 1999, 30},
                                                      {5, 70000, 4999, 40},
                                                      {6, 150000, 9999, 50}}};
  for (const auto& [id, quantity, cents, sale] : kPacks) {
    catalogue._items.push_back(
        defaultItem(id, CatalogueItem::CREDIT_PACK, quantity, cents, sale, "chips" + std::to_string(id)));
  }
  // Index 3 is the pack with id 4, which holds only while the packs are the first items added and
  // keep their order.
  catalogue._items[3].bestOffer = true;
  const auto stages = world::StageCatalog::all();
  // Written as `i + 1 < size` so that an empty list ends at once, where `size() - 1` would wrap
  // around; it also keeps `stages[i + 1]` in range.
  for (std::size_t i = 0; i + 1 < stages.size(); ++i) {
    if (stages[i].unlockPackId <= 0) continue;
    // A stage's unlock pack opens the stage after it.
    CatalogueItem unlock = defaultItem(stages[i].unlockPackId, CatalogueItem::STAGE_UNLOCK, 0, kStageUnlockCents, 0,
                                       "unlock" + std::to_string(stages[i + 1].id));
    unlock.stageId = stages[i + 1].id;
    catalogue._items.push_back(std::move(unlock));
  }
  // Id 31 must differ from the pack ids and the stages' unlock ids, or parsing the written
  // defaults fails on a duplicate. The offer gives 1500 + 750 = 2250 credits.
  CatalogueItem offer = defaultItem(31, CatalogueItem::DAILY_OFFER, 1500, 99, 50, "dailyoffer");
  offer.shopMini = true;
  catalogue._items.push_back(std::move(offer));
  return catalogue;
}

Result<ProductCatalogue> ProductCatalogue::parse(std::string_view jsonText) {
  // With exceptions off, malformed text yields a discarded value, which is no object, so it ends
  // in the same error as a wrong shape.
  const json document = json::parse(jsonText, nullptr, false);
  if (!document.is_object() || !document.contains("items") || !document["items"].is_array()) {
    return Error{1, "the shop catalogue is not an object with a list of items"};
  }
  ProductCatalogue catalogue;
  std::set<int> ids;
  // Keyed by store and product together: the defaults use one id in three stores, but within a
  // store an id must lead to a single item.
  std::set<std::pair<std::string, std::string>> products;
  for (const json& entry : document["items"]) {
    auto item = readItem(entry);
    if (!item) return item.error();
    if (!ids.insert(item->id).second) return Error{1, "item " + std::to_string(item->id) + " is listed twice"};
    for (const auto& [store, product] : item->products) {
      if (!products.emplace(store, product).second)
        return Error{1, "product " + product + " is sold twice at " + store};
    }
    catalogue._items.push_back(std::move(*item));
  }
  return catalogue;
}

// Flags and stage are written only when set, and reading fills in the same defaults. The currency
// is informative: parsing does not look at it.
std::string ProductCatalogue::toJson() const {
  json items = json::array();
  for (const CatalogueItem& item : _items) {
    json entry{{"id", item.id},       {"type", item.type}, {"quantity", item.quantity},
               {"cents", item.cents}, {"sale", item.sale}, {"products", item.products}};
    if (item.bestOffer) entry["bestoffer"] = true;
    if (item.shopMini) entry["shopmini"] = true;
    if (item.stageId != 0) entry["stage"] = item.stageId;
    items.push_back(std::move(entry));
  }
  return json{{"currency", CURRENCY}, {"items", items}}.dump(2) + "\n";
}

Result<ProductCatalogue> ProductCatalogue::loadOrCreate(const std::filesystem::path& dataDir) {
  const auto file = dataDir / FILE_NAME;
  if (!std::filesystem::exists(file)) {
    // The stream lives only in this block, so it is closed and flushed before the file is opened
    // for reading below.
    std::ofstream out(file, std::ios::binary);
    out << defaults().toJson();
    if (!out) return Error{1, "cannot write the shop catalogue " + file.string()};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{1, "cannot read the shop catalogue " + file.string()};
  auto catalogue = parse(std::string(std::istreambuf_iterator<char>(in), {}));
  if (!catalogue) return Error{1, file.string() + ": " + catalogue.error().message};
  return catalogue;
}

const CatalogueItem* ProductCatalogue::byId(int id) const {
  const auto it = std::find_if(_items.begin(), _items.end(), [id](const CatalogueItem& item) { return item.id == id; });
  return it == _items.end() ? nullptr : &*it;
}

const CatalogueItem* ProductCatalogue::byProduct(std::string_view store, std::string_view productId) const {
  const auto it = std::find_if(_items.begin(), _items.end(), [&](const CatalogueItem& item) {
    // An empty id must not match, since `productIn` also returns an empty text for a store that
    // does not sell the item.
    return !productId.empty() && item.productIn(store) == productId;
  });
  return it == _items.end() ? nullptr : &*it;
}

std::string_view ProductCatalogue::storeOf(std::string_view platform) {
  if (platform == "android") return GOOGLE_PLAY;
  if (platform == "ios") return APP_STORE;
  if (platform == "ipad") return PRODUCT_STORE;
  // Every platform name not listed above is served as the web.
  return WEB;
}

std::string ProductCatalogue::priceLabel(int cents, std::string_view currency) {
  const std::string text = priceText(cents);
  if (currency == "USD") return "$" + text;
  if (!currency.empty() && currency != "EUR") return text + " " + std::string(currency);
  return text + " €";
}

std::string ProductCatalogue::priceText(int cents) {
  char text[32];
  // The padding keeps small remainders right: 1005 cents gives "10.05". Cents must not be
  // negative, as both parts would then carry the sign separately.
  std::snprintf(text, sizeof text, "%d.%02d", cents / 100, cents % 100);
  return text;
}

}  // namespace server::store
