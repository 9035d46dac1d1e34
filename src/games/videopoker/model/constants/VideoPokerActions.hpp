#pragma once

namespace games::videopoker::model::constants {

/** The game actions the machine's main class takes in `onAction`. */
struct VideoPokerActions {
  /** The bet button; also once when the pay table first arrives. */
  static constexpr const char* BET = "bet";
  /** The maximum-bet button. */
  static constexpr const char* BETALL = "betall";
  /** The deal button; the view again after clearing the table for a deal. */
  static constexpr const char* DEAL = "deal";
  /** Not sent as an action: the view's ready signal uses the same text. */
  static constexpr const char* CARDS_READY = "cards-ready";
  /** A card's hold toggle, with the card's new hold flag. */
  static constexpr const char* HOLD = "hold";
  static constexpr const char* SECOND_HAND = "second-hand";
  static constexpr const char* GAME = "game";
  static constexpr const char* RESTART = "restart";
  /** The container's help button. */
  static constexpr const char* GUIDE = "view-guide";
};

}  // namespace games::videopoker::model::constants
