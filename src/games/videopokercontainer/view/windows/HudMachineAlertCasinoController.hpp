#pragma once

#include "games/videopokercontainer/view/windows/NewCasinoWindow.hpp"

namespace games::videopokercontainer::view::windows {

/**
 * A new casino (the flags at frame stage id), or, without a stage, the end of the game: no go button,
 * no picture, the closing text shown. Applause plays when it first shows.
 */
class HudMachineAlertCasinoController final : public NewCasinoWindow {
 public:
  HudMachineAlertCasinoController(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener,
                                  PageCall page, StagePtr stage)
      : NewCasinoWindow(library, tweener, std::move(page), std::move(stage), 0, true) {}
};

}  // namespace games::videopokercontainer::view::windows
