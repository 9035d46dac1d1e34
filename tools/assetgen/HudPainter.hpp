#pragma once

#include <string>

#include "Canvas.hpp"
#include "Text.hpp"

namespace tools::assetgen {

/**
 * The HUD's art: the lobby's floor and zone backdrops, the stage frame, lock and arrows, the top bar, the back
 * button, the tutorial's bubble and the lobby's bonus-slot icon.
 */
class HudPainter {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;
  static constexpr int kZones = 3;
  /** A zone is as wide as the design area it is shown in. */
  static constexpr int kZoneWidth = 960;

  explicit HudPainter(Text& text) : _text(text) {}

  /** The lobby's floor: a night street of lights behind the zones. */
  Canvas lobbyBackground();
  /** Zone `zone` (1 to 3): a plaza of its own colour with a sign for its name (drawn when given). */
  Canvas zoneBackdrop(int zone, const std::string& name);
  /** The gilded frame around a stage's picture, with a marquee for its name. */
  Canvas stageFrame();
  /** A padlock. */
  Canvas lock();
  /** An arrow pointing up; lit under the pointer. */
  Canvas arrow(bool lit);
  /** The top bar's strip, 1024 wide. */
  Canvas topBar();
  /** A coin for the credits. */
  Canvas coin();
  /** The back-to-lobby button; lit under the pointer. */
  Canvas backButton(bool lit);
  /** The HUD tutorial's speech bubble, its tail pointing down at the first stage's picture. */
  Canvas tutorialBubble();
  /** The lobby's icon of the bonus slot: a small cabinet showing three sevens, with its lever. */
  Canvas miniSlot();

 private:
  Text& _text;
};

}  // namespace tools::assetgen
