#include "server/game/HandDocument.hpp"

namespace server::game {

namespace {

void element(std::string& out, const char* name, long long value) {
  out += '<';
  out += name;
  out += '>';
  out += std::to_string(value);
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
  if (content.win) {
    out += "<premio credits=\"" + std::to_string(content.win->credits) + "\"><combi id=\"" +
           std::to_string(content.win->prizeId) + "\"/>";
    for (int slot : content.win->slots) out += "<card id=\"" + std::to_string(slot) + "\"/>";
    out += "</premio>";
  }
  out += "</hand>";
  return out;
}

}  // namespace server::game
