#pragma once

namespace games::videopoker::model::constants {

/** The kinds of data the machine's main class hands to the main view (`handleData`'s first argument). */
struct VideoPokerMainDataTypes {
  /** A status text, after every action and answer. */
  static constexpr const char* CURRENT_STEP_STR = "current-step";
  /** The prize object, before a prize is shown. */
  static constexpr const char* PRIZE_INFO = "prize-info";
  /** The mini-game offer, before the mini-game is shown. */
  static constexpr const char* MINIGAME_INFO = "minigame-info";
  /** The stage's challenge configuration, on entering the stage. */
  static constexpr const char* ACHIEVEMENTS_CONFIG = "achievements-config";
  /** The challenge object, after answers that carry one. */
  static constexpr const char* ACHIEVEMENTS_PROGRESS = "achievements-progress";
  /** The steps earned, on entering the stage. */
  static constexpr const char* ACHIEVEMENTS_COMPLETED = "achievements-completed";
  /** The mini-game meter in percent; 0 after the mini-game. */
  static constexpr const char* MINIJUEGO_PROGRESS = "minijuego-progress";
  /** Never sent. */
  static constexpr const char* MINIJUEGO_COMPLETED = "minijuego-completed";
  /** Never sent. */
  static constexpr const char* STAGE_UNLOCKED = "stage-unlocked";
  /** The credits, with the user and after a first hand. */
  static constexpr const char* USER_CREDITS = "user-credits";
  /** The player's name, with the user. */
  static constexpr const char* USER_INFO = "user-info";
  /** The user's sound setting, with the user. */
  static constexpr const char* USER_SOUND_CONFIG = "user-sound-config";
  /** A guide item; the view sends it itself. */
  static constexpr const char* SHOW_GUIDE = "show-guide";
  /** The stage ranking, with each ranking answer. */
  static constexpr const char* MACHINE_RANKING = "machine-ranking";
};

}  // namespace games::videopoker::model::constants
