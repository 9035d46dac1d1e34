#pragma once

#include "games/videopoker/view/anims/CardAnim.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::view::anims {

/**
 * The clearing of the table before the next game: every card turns face down, loses its highlight,
 * gathers on the first slot turning slightly, and leaves to the left; at 0.7 s all cards go back to
 * the deal's start, turned -90 degrees, and `sigEnd` comes. Empty slots are skipped; with no card at
 * all `sigEnd` comes at once.
 */
class ClearAnim : public CardAnim {
 public:
  static constexpr double GATHER_SECONDS = 0.3;
  static constexpr double GATHER_ROTATION = -7.4;
  static constexpr double LEAVE_DELAY = 0.1;
  static constexpr double LEAVE_SECONDS = 0.3;
  static constexpr platform::display::Point LEAVE_TO{-480, 90};
  static constexpr double REST_ROTATION = -90;

  /** The cards of the finished game in slot order. */
  ClearAnim(platform::tween::Tweener& tweener, std::shared_ptr<platform::display::DisplayObjectContainer> container,
            std::vector<CardPtr> cards);

  void execute() override;

  platform::signals::Signal<ClearAnim&> sigEnd;

 private:
  void finish();

  Layout _layout;
};

}  // namespace games::videopoker::view::anims
