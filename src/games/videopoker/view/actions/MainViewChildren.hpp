#pragma once

#include "platform/assets/ScreenBinding.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace games::videopoker::view::actions {

/** The children of the main-view layout that the view actions switch, by their paths in the layout. */
struct MainViewChildren {
  static constexpr const char* LOADING = "infoUI/loading";
  static constexpr const char* BTN_BET = "bottomBarUI/btnBet";
  static constexpr const char* BTN_BET_MAX = "bottomBarUI/btnBetMax";
  static constexpr const char* BTN_DEAL = "bottomBarUI/btnDeal";
  static constexpr const char* BTN_SOUND = "bottomBarUI/btnSound";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {LOADING, platform::assets::ChildKind::Clip},           {BTN_BET, platform::assets::ChildKind::Clip},
      {BTN_BET_MAX, platform::assets::ChildKind::Clip, true}, {BTN_DEAL, platform::assets::ChildKind::Clip},
      {BTN_SOUND, platform::assets::ChildKind::Clip, true},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerMainView actions", "VideoPokerMainViewUI", CHILDREN};

  /** Binds these children of the layout. */
  static platform::assets::ScreenBinding bind(const platform::display::DisplayObjectContainer& layout) {
    return {SCREEN, layout};
  }
};

}  // namespace games::videopoker::view::actions
