#pragma once

#include <string>
#include <string_view>

#include "server/game/PayTable.hpp"

namespace server::game {

/**
 * The player-facing texts of the pay-table documents in the client's languages "es", "en", "pt", "fr"
 * and "de"; any other language code gets the Spanish texts.
 */
class PrizeTexts {
 public:
  static std::string name(int prizeId, std::string_view lang);
  /** The description, worded for the table it appears in (wild cards, kickers). */
  static std::string desc(int prizeId, const PayTable& table, std::string_view lang);
  /** The HTML help text of a table. */
  static std::string instructions(const PayTable& table, std::string_view lang);
};

}  // namespace server::game
