#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "server/game/PayTable.hpp"
#include "server/game/PrizeRule.hpp"
#include "server/game/RankSet.hpp"
#include "server/game/SlotList.hpp"

namespace server::game {

/** Finds what a five-card hand wins on a pay table, wild cards included. */
class HandEvaluator {
 public:
  using Hand = std::array<int, 5>;

  struct Win {
    int prizeId = 0;
    std::size_t prizeIndex = 0;
    int credits = 0;
    /** The slots (0 to 4) of the cards that make the prize, in the order they are lit up: left to right. */
    SlotList slots;
  };

  /**
   * The best prize the hand wins in a bet column: the one paying most there; between prizes that pay
   * the same, the later in the table. None when the hand wins nothing. The codes must be valid cards.
   */
  static std::optional<Win> evaluate(const Hand& hand, const PayTable& table, int column);

  /** Whether the hand makes one rule, with `wildRanks` wild; gives the slots that make it. */
  static std::optional<std::vector<int>> match(const Hand& hand, const PrizeRule& rule, RankSet wildRanks);
};

}  // namespace server::game
