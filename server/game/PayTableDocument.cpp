/*
 * Builds the pay table as an XML tree in memory, with texts in the requested language, and returns
 * it as one compact string.
 */
#include "server/game/PayTableDocument.hpp"

#include <pugixml.hpp>

#include <sstream>

#include "server/game/Card.hpp"
#include "server/game/PrizeTexts.hpp"

namespace server::game {

namespace {

// Ranks are visited in index order and each is converted by Card::wildcardNumber, with commas only
// between entries. An empty set gives an empty string, but write then omits the attribute.
std::string wildcardAttribute(RankSet wilds) {
  std::string list;
  for (int r = 0; r < Card::RANKS; ++r) {
    if (!wilds.contains(r)) continue;
    if (!list.empty()) list += ',';
    list += std::to_string(Card::wildcardNumber(r));
  }
  return list;
}

}  // namespace

std::string PayTableDocument::write(const PayTable& table, std::string_view lang) {
  pugi::xml_document doc;
  auto root = doc.append_child("payTable");
  root.append_attribute("game") = table.game().c_str();
  if (!table.wildRanks().empty()) root.append_attribute("wildcard") = wildcardAttribute(table.wildRanks()).c_str();
  root.append_child("instructions").text() = PrizeTexts::instructions(table, lang).c_str();

  auto premios = root.append_child("premios");
  for (const auto& prize : table.prizes()) {
    auto premio = premios.append_child("premio");
    premio.append_attribute("id") = prize.id;
    // pugixml copies the text it is given, so these temporary strings may end with the statement.
    premio.append_attribute("name") = PrizeTexts::name(prize.id, lang).c_str();
    premio.append_attribute("desc") = PrizeTexts::desc(prize.id, table, lang).c_str();
    for (int payout : prize.payouts) premio.append_child("bet").text() = payout;
  }

  auto bets = root.append_child("bets");
  // The id is the column index, so the bet with id 2 is the stake for the third payout of each
  // premio.
  for (int k = 0; k < PayTable::COLUMNS; ++k) {
    auto bet = bets.append_child("bet");
    bet.append_attribute("id") = k;
    bet.text() = table.bets()[static_cast<std::size_t>(k)];
  }

  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

}  // namespace server::game
