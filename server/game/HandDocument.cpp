#include "server/game/HandDocument.hpp"

#include <pugixml.hpp>

#include <sstream>

namespace server::game {

std::string HandDocument::write(const Content& content) {
  pugi::xml_document doc;
  auto root = doc.append_child("hand");
  root.append_child("betId").text() = content.betId;
  root.append_child("totalBet").text() = content.totalBet;
  root.append_child("credits").text() = static_cast<long long>(content.credits);
  auto cards = root.append_child("cards");
  for (int code : content.cards) cards.append_child("card").text() = code;
  if (content.win) {
    auto premio = root.append_child("premio");
    premio.append_attribute("credits") = content.win->credits;
    premio.append_child("combi").append_attribute("id") = content.win->prizeId;
    for (int slot : content.win->slots) premio.append_child("card").append_attribute("id") = slot;
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

}  // namespace server::game
