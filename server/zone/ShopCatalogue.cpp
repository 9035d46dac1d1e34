#include "server/zone/ShopCatalogue.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "server/world/StageCatalog.hpp"

namespace server::zone {

namespace {

struct Pack {
  int id;
  int type;
  int quantity;
  int cents;
  int sale;
  const char* flag;
};

constexpr int kCreditPack = 1;
constexpr int kStageUnlock = 2;
constexpr int kDailyOffer = 3;

constexpr std::array<Pack, 7> kPacks{{
    {1, kCreditPack, 1000, 99, 0, ""},
    {2, kCreditPack, 5500, 499, 10, ""},
    {3, kCreditPack, 12000, 999, 20, ""},
    {4, kCreditPack, 26000, 1999, 30, " bestoffer=\"\""},
    {5, kCreditPack, 70000, 4999, 40, ""},
    {6, kCreditPack, 150000, 9999, 50, ""},
    {31, kDailyOffer, 1500, 99, 50, " shopmini=\"\""},
}};
constexpr int kStageUnlockCents = 199;

std::string price(int cents, std::string_view currency) {
  char amount[32];
  std::snprintf(amount, sizeof amount, "%d.%02d", cents / 100, cents % 100);
  std::string text = amount;
  if (currency.empty() || currency == "EUR") {
    std::replace(text.begin(), text.end(), '.', ',');
    return text + " €";
  }
  if (currency == "USD") return "$" + text;
  return text + " " + std::string(currency);
}

std::string item(int id, int type, int quantity, int cents, int sale, const char* flag, std::string_view currency) {
  const std::string nameId = type == kStageUnlock ? "unlock.stage" : "credits.pack" + std::to_string(id);
  return "<item id=\"" + std::to_string(id) + "\" type=\"" + std::to_string(type) + "\" nameId=\"" + nameId + "\"" +
         flag + "><quantity>" + std::to_string(quantity) + "</quantity><prize_tag>" + price(cents, currency) +
         "</prize_tag><sale>" + (sale > 0 ? std::to_string(sale) : std::string()) + "</sale></item>";
}

}  // namespace

bool ShopCatalogue::validCurrency(std::string_view code) {
  return code.empty() ||
         (code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
}

std::string ShopCatalogue::xml(std::string_view currency) {
  std::string packs;
  std::string offers;
  for (const Pack& p : kPacks) {
    (p.type == kDailyOffer ? offers : packs) += item(p.id, p.type, p.quantity, p.cents, p.sale, p.flag, currency);
  }
  std::string unlocks;
  for (const world::Stage& stage : world::StageCatalog::all()) {
    if (stage.unlockPackId > 0) unlocks += item(stage.unlockPackId, kStageUnlock, 0, kStageUnlockCents, 0, "", currency);
  }
  return "<shop><packs>" + packs + "</packs><unlocks>" + unlocks + "</unlocks><offers>" + offers + "</offers></shop>";
}

}  // namespace server::zone
