#pragma once

namespace games::videopoker::model::constants {

/** The names of the bottom bar's buttons, which the main view maps to actions. */
struct VideoPokerUserActions {
  /** Action "bet". */
  static constexpr const char* BET = "btnBet";
  /** Action "betall". */
  static constexpr const char* BET_MAX = "btnBetMax";
  /** The stage ranking pop-up. */
  static constexpr const char* RANKING = "btnRanking";
  /** Action "deal". */
  static constexpr const char* DEAL = "btnDeal";
  /** Cover and guide. */
  static constexpr const char* HELP = "btnHelp";
  /** Sound on or off. */
  static constexpr const char* SOUND = "btnSound";
  /** Nothing: holds come from the cards. */
  static constexpr const char* HOLD = "hold";
};

}  // namespace games::videopoker::model::constants
