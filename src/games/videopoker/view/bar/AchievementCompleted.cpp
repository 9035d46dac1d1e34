/*
 * Plays the burst of the star that the bar's count points to when `execute()` runs, so the count
 * must be updated first. One tween drives the fade, growth and turn together, and its completion
 * reports the end.
 */
#include "games/videopoker/view/bar/AchievementCompleted.hpp"

#include "games/videopoker/view/bar/VideoPokerBottomBar.hpp"

namespace games::videopoker::view::bar {

AchievementCompleted::AchievementCompleted(platform::tween::Tweener& tweener, VideoPokerBottomBar& bottomBar)
    : _tweener(tweener), _bottomBar(bottomBar) {}

void AchievementCompleted::execute() {
  const int n = _bottomBar.achievements();
  auto burst = _bottomBar.starBurst(n);
  if (!burst) return;
  // A star can burst more than once: each burst starts from the drawn look.
  burst->setScale(1);
  burst->setRotation(0);
  burst->setAlpha(1);
  burst->setVisible(true);
  platform::tween::TweenOptions options;
  // The callback owns the action, which keeps it alive after the caller drops it. `execute()`
  // therefore needs an action already held by a shared_ptr.
  options.onComplete = [self = shared_from_this()] { static_cast<AchievementCompleted&>(*self).reportEnd(); };
  _tweener.to(burst, SECONDS, platform::tween::DisplayProps{.alpha = 0, .scale = SCALE, .rotation = ROTATION},
              std::move(options));
}

}  // namespace games::videopoker::view::bar
