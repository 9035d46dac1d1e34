/*
 * String constants that the slot's state machine holds and compares: it starts at init, steps
 * through idle and spinning, then returns to init.
 */
#pragma once

namespace games::videopokercontainer::bonus::slot::constats {

/** The bonus slot's state names. */
struct VideoPokerBonusSlotState {
  static constexpr const char* INIT = "init";
  static constexpr const char* IDLE = "idle";
  static constexpr const char* SPINNING = "spinning";
  static constexpr const char* END = "end";
};

}  // namespace games::videopokercontainer::bonus::slot::constats
