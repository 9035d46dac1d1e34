#pragma once

#include "games/videopoker/view/actions/VideoPokerAction.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::view::bar {

class VideoPokerBottomBar;

/**
 * The burst of the challenge star numbered by the bar's unlocked count: that star's `shape_anim` shows
 * and grows to five times its size, turning 30 degrees and fading out, in 0.8 s. Ends when the burst
 * has faded.
 *
 * @warning With no star unlocked (a count of 0 or less), or on a bar without the challenge meter,
 * it does nothing and never reports an end.
 */
class AchievementCompleted : public actions::VideoPokerAction {
 public:
  static constexpr double SECONDS = 0.8;
  static constexpr double SCALE = 5;
  static constexpr double ROTATION = 30;

  AchievementCompleted(platform::tween::Tweener& tweener, VideoPokerBottomBar& bottomBar);

  void execute() override;

 private:
  platform::tween::Tweener& _tweener;
  VideoPokerBottomBar& _bottomBar;
};

}  // namespace games::videopoker::view::bar
