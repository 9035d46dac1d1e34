/*
 * Names the text commands by which the main view is driven. The view looks a command up in its
 * `commands()` table and calls the method found there, so a new constant has an effect only once
 * it has a row in that table.
 */
#pragma once

namespace games::videopoker::view {

/** The commands of the main view's `handle`; any other command is ignored. */
struct VideoPokerMainActions {
  static constexpr const char* SHOW_COVER = "showCover";
  static constexpr const char* HIDE_COVER = "hideCover";
  static constexpr const char* SHOW_BUSY = "showBusy";
  static constexpr const char* HIDE_BUSY = "hideBusy";
  static constexpr const char* INIT_TABLE = "initTable";
  static constexpr const char* DISABLE_BET = "disableBet";
  static constexpr const char* ENABLE_BET = "enableBet";
  static constexpr const char* DISABLE_DEAL = "disableDeal";
  static constexpr const char* ENABLE_DEAL = "enableDeal";
  static constexpr const char* SHOW_TUTORIAL = "showTutorial";
  static constexpr const char* NEXT_TUTORIAL_STEP = "nextTutorialStep";
  static constexpr const char* HIDE_TUTORIAL = "hideTutorial";
  static constexpr const char* SHOW_GUIDE = "showGuide";
  static constexpr const char* HIDE_GUIDE = "hideGuide";
  // Opens the large pay table in a window; the small one inside the machine is filled by
  // `INIT_TABLE`.
  static constexpr const char* SHOW_TABLE = "showExtendedTable";
  // The view also dispatches this same text through `sigReady`, on each tick of the winning-card
  // marking.
  static constexpr const char* SHOW_PRIZE = "showPrize";
  /** Sent when a deal starts; the view does nothing with it. */
  static constexpr const char* HIDE_PRIZE = "hidePrize";
  static constexpr const char* SHOW_MINIGAME = "showMiniGame";
  // The view dispatches this text through `sigReady` too, when the mini-game screen ends.
  static constexpr const char* HIDE_MINIGAME = "hideMiniGame";
  static constexpr const char* SHOW_RANKING = "showRanking";
  /** The view does nothing with it. */
  static constexpr const char* HIDE_RANKING = "hideRanking";
  static constexpr const char* MUTE = "muteSnd";
  static constexpr const char* ACHIEVEMENT_COMPLETED = "achievement-completed";
  static constexpr const char* SHOW_TUTORIAL_ASSETS = "showTutorialAssets";
};

}  // namespace games::videopoker::view
