#pragma once

#include "games/videopokercontainer/view/windows/NewCasinoWindow.hpp"

namespace games::videopokercontainer::view::windows {

/** A new zone opened: its first stage, whose picture is the flags' frame stage id + 1. */
class HudMachineAlertZoneController final : public NewCasinoWindow {
 public:
  HudMachineAlertZoneController(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener,
                                PageCall page, StagePtr stage)
      : NewCasinoWindow(library, tweener, std::move(page), std::move(stage), 1, false) {}
};

}  // namespace games::videopokercontainer::view::windows
