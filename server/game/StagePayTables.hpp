#pragma once

#include "server/game/PayTable.hpp"

namespace server::game {

/**
 * The variant each stage plays, stage ids 1 to 8: Jacks or Better, Tens or Better, Bonus Poker, Double
 * Bonus, Deuces Wild, Double Double Bonus, Super Double Bonus and Triple Double Bonus. The tables are the
 * usual full or near-full pay schedules (returns between 98.9 % and 99.8 % with best play); the bets of
 * a stage are its base stake times 1 to 5, and a royal flush at the top bet pays 800 per unit instead of
 * 250, as on the casino floor.
 */
class StagePayTables {
 public:
  static constexpr int FIRST_STAGE = 1;
  static constexpr int LAST_STAGE = 8;

  /** The stage's table; none for an unknown stage id. */
  static const PayTable* find(int stageId);
};

}  // namespace server::game
