#pragma once

#include <memory>

#include "games/videopoker/view/tutorial/VideoPokerTutorial.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"

namespace games::videopokercontainer::view::hud {

/**
 * The HUD tutorial: one step over the `HudTutorial` clip, with the texts under "TUTORIAL_HUD_". The clip
 * stands on frame 1 until it is touched anywhere; the touch plays it on to frame 2, which completes the
 * tutorial (the runner then takes it off the screen and records it as passed).
 */
class HudTutorial {
 public:
  static constexpr const char* SYMBOL = "HudTutorial";
  static constexpr const char* TEXT_ROOT = "TUTORIAL_HUD_";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {videopoker::view::tutorial::VideoPokerTutorial::TXT_CURRENT_STEP, platform::assets::ChildKind::Text},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"HudTutorial", SYMBOL, CHILDREN};

  /** A runner over a new clip, not started yet. */
  static std::shared_ptr<videopoker::view::tutorial::VideoPokerTutorial> create(
      const platform::assets::AssetLibrary& library);
};

}  // namespace games::videopokercontainer::view::hud
