#pragma once

#include <string>
#include <string_view>

#include "server/game/PayTable.hpp"

namespace server::game {

/**
 * The pay-table document a stage-information answer carries: the `premio` entries in increasing value
 * (`id`, `name`, `desc`, one `bet` payout per column), the `bets` ladder (`id` 0 to 4, the amount as
 * text), `instructions` (HTML) and, in wild games, the root's `wildcard` list of rank numbers.
 */
class PayTableDocument {
 public:
  static std::string write(const PayTable& table, std::string_view lang);
};

}  // namespace server::game
