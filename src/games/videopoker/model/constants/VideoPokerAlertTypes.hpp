#pragma once

namespace games::videopoker::model::constants {

/**
 * Alert type names. "critical", "error", "yes-no", "success" and "locked" are kinds of the alert
 * window (they pick its buttons); the others ask the HUD's alert layer for a window or a toast.
 */
struct VideoPokerAlertTypes {
  static constexpr const char* CRITICAL = "critical";
  static constexpr const char* ERROR = "error";
  static constexpr const char* YESNO = "yes-no";
  static constexpr const char* NEW_XP_LEVEL = "xp-level";
  static constexpr const char* DOUBLE_GAME = "double-game";
  static constexpr const char* DOUBLE_GAME_WIN = "double-game-win";
  static constexpr const char* UNLOCKED_MACHINE = "unlocked-machine";
  static constexpr const char* UNLOCKED_ACHIEVEMENT = "unlocked-achievement";
  static constexpr const char* SHOW_ACHIEVEMENT = "show-achievement";
  static constexpr const char* SHOW_ACHIEVEMENT_PROGRESS = "show-achievement-progress";
  static constexpr const char* GAME_END = "game-end";
  static constexpr const char* BONUS_COLLECTED = "bonus-collected";
  static constexpr const char* SHOW_HELP = "show-help";
  static constexpr const char* SUCCESS = "success";
  static constexpr const char* LOCKED = "locked";
  static constexpr const char* TRAVEL_TO_STAGE = "travel-to-stage";
  static constexpr const char* GENERIC = "generic";
  static constexpr const char* MOTD = "motd";
  static constexpr const char* BONUS_GAME = "bonus-game";
  static constexpr const char* GENERAL_RANKING = "general-ranking";
  static constexpr const char* LINK_WITH_FB = "link-with-fb";
  static constexpr const char* DAILY_BONUS = "daily-bonus";
  static constexpr const char* RANKING_WINDOW = "ranking-window";
  static constexpr const char* SERVER_NOTIFICATION = "server-notification";
};

}  // namespace games::videopoker::model::constants
