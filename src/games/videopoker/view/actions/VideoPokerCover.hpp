#pragma once

#include "platform/display/Sprite.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::view::actions {

/**
 * The dimming cover laid over a view under its windows: black at 60 %, overhanging the measured area by
 * 180 px on the left and right, 60 px above and 180 px below. It catches the pointer over its whole
 * area, so nothing under it can be clicked. Made with `std::make_shared`.
 */
class VideoPokerCover : public platform::display::Sprite {
 public:
  static constexpr double OVERHANG_SIDE = 180;
  static constexpr double OVERHANG_TOP = 60;
  static constexpr double OVERHANG_BOTTOM = 180;
  static constexpr double FILL_ALPHA = 0.6;
  static constexpr double FADE_SECONDS = 0.8;

  explicit VideoPokerCover(platform::tween::Tweener& tweener);

  /** Draws the cover for an area of width x height; with `fadeIn` it fades in from clear over 0.8 s. */
  void build(double width, double height, bool fadeIn = false);

 private:
  platform::tween::Tweener& _tweener;
};

}  // namespace games::videopoker::view::actions
