#pragma once

namespace games::videopoker::view::actions {

/** Paths of the main-view layout's children that the view actions switch. */
struct MainViewChildren {
  static constexpr const char* LOADING = "infoUI/loading";
  static constexpr const char* BTN_BET = "bottomBarUI/btnBet";
  static constexpr const char* BTN_BET_MAX = "bottomBarUI/btnBetMax";
  static constexpr const char* BTN_DEAL = "bottomBarUI/btnDeal";
  static constexpr const char* BTN_SOUND = "bottomBarUI/btnSound";
};

}  // namespace games::videopoker::view::actions
