#pragma once

#include "games/videopoker/view/anims/CardAnim.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::view::anims {

/**
 * The discard of one card at the draw: it sinks away from the viewer (depth 200) and fades out in
 * 0.5 s, then is hidden. It stays in the container.
 */
class DiscardAnim : public CardAnim {
 public:
  static constexpr double SECONDS = 0.5;
  static constexpr double DEPTH = 200;

  DiscardAnim(platform::tween::Tweener& tweener, std::shared_ptr<platform::display::DisplayObjectContainer> container,
              CardPtr card);

  void execute() override;
  const CardPtr& targetCard() const { return _cards.front(); }

  platform::signals::Signal<DiscardAnim&> sigEnd;
};

}  // namespace games::videopoker::view::anims
