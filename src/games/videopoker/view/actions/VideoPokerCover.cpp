/*
 * Draws the dimming rectangle and, on request, tweens it from transparent to opaque.
 */
#include "games/videopoker/view/actions/VideoPokerCover.hpp"

namespace games::videopoker::view::actions {

VideoPokerCover::VideoPokerCover(platform::tween::Tweener& tweener) : _tweener(tweener) {}

void VideoPokerCover::build(double width, double height, bool fadeIn) {
  auto& g = graphics();
  // Drops the earlier drawing, so a repeated build does not stack fills.
  g.clear();
  g.beginFill(0x000000, FILL_ALPHA);
  // An 800 x 600 area gives a 1160 x 840 rectangle starting at (-180, -60).
  g.drawRect(-OVERHANG_SIDE, -OVERHANG_TOP, width + 2 * OVERHANG_SIDE, height + OVERHANG_TOP + OVERHANG_BOTTOM);
  g.endFill();
  if (!fadeIn) return;
  setAlpha(0);
  _tweener.to(shared_from_this(), FADE_SECONDS, platform::tween::DisplayProps{.alpha = 1});
}

}  // namespace games::videopoker::view::actions
