/*
 * Builds the hand document by appending to one string, in a fixed order of elements. Numbers go
 * through `appendNumber` and the names are literals, so nothing needs escaping.
 */
#include "server/game/HandDocument.hpp"

#include "platform/base/Text.hpp"

namespace server::game {

namespace {

// `name` goes into both tags as it is, so it must be a valid element name: "card" and 7 give
// `<card>7</card>`.
void element(std::string& out, const char* name, long long value) {
  out += '<';
  out += name;
  out += '>';
  platform::base::appendNumber(out, value);
  out += "</";
  out += name;
  out += '>';
}

}  // namespace

// Written as text, as an XML writer writes it raw: every hand answer carries one.
std::string HandDocument::write(const Content& content) {
  std::string out;
  out.reserve(256);
  out += "<hand>";
  element(out, "betId", content.betId);
  element(out, "totalBet", content.totalBet);
  element(out, "credits", static_cast<long long>(content.credits));
  out += "<cards>";
  for (int code : content.cards) element(out, "card", code);
  out += "</cards>";
  // Without a win the `premio` element is left out altogether, not written empty. Inside it,
  // `card` carries a slot number as its id, unlike the card codes above.
  if (content.win) {
    out += "<premio credits=\"";
    platform::base::appendNumber(out, content.win->credits);
    out += "\"><combi id=\"";
    platform::base::appendNumber(out, content.win->prizeId);
    out += "\"/>";
    for (int slot : content.win->slots) {
      out += "<card id=\"";
      platform::base::appendNumber(out, slot);
      out += "\"/>";
    }
    out += "</premio>";
  }
  out += "</hand>";
  return out;
}

}  // namespace server::game
