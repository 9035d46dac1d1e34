#pragma once

namespace games::videopoker::model::constants {

/**
 * Where the player stands in a hand: the hand state machine's statuses, which the info panel turns
 * into string-table texts. The four mini-game statuses are only ever shown, never a machine state.
 */
struct VideoPokerStatus {
  /** Choosing the bet; a deal starts a hand ("ID_TXTAPOSTANDO"). */
  static constexpr const char* BET = "bet";
  /** First hand requested, cards being dealt ("ID_TXTREPARTIENDO"). */
  static constexpr const char* DEALING = "dealing";
  /** First hand on the table; the player holds cards ("ID_TXTMANTENER"). */
  static constexpr const char* HOLD = "hold";
  /** Second hand requested ("ID_TXTREPARTIENDO"). */
  static constexpr const char* GAME = "game";
  /** The mini-game is on ("MJ_ELIGE_OPCION"). */
  static constexpr const char* MINI_GAME = "mini-game";
  /** Mini-game: pick a card ("MJ_ELIGE_CARTA"). */
  static constexpr const char* MINI_GAME_PICK_CARD = "mini-game-card";
  /** Mini-game: the step was won ("MJ_ACERTADO"). */
  static constexpr const char* MINI_GAME_YOU_WIN = "mini-game-win";
  /** Mini-game: the step was lost ("MJ_PERDIDO"). */
  static constexpr const char* MINI_GAME_YOU_LOSE = "mini-game-lose";
  /** The second-hand answer is in; the result is not yet shown (no text). */
  static constexpr const char* END = "end";
  /** The hand is over; the next bet or deal clears the table ("ID_TXTFINALIZADO"). */
  static constexpr const char* NEW_GAME = "new-game";
};

}  // namespace games::videopoker::model::constants
