#pragma once

#include <memory>

#include "games/videopoker/view/anims/IVideoPokerAnim.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::view::bar {

/**
 * The burst of a better ranking position: a picture of the position's text field, laid over the field on
 * top of the container, grows to three times its size and fades out in 1.5 s. It reports no end; its
 * picture leaves the container when it has faded.
 */
class RankingPositionAnim : public anims::IVideoPokerAnim {
 public:
  static constexpr double SECONDS = 1.5;
  static constexpr double SCALE = 3;

  /** Draws the field into a picture and puts it on top of the container, over the field. */
  RankingPositionAnim(platform::tween::Tweener& tweener,
                      std::shared_ptr<platform::display::DisplayObjectContainer> container,
                      const platform::display::TextField& field);

  void execute() override;

  /** The picture's holder, centred over the field. */
  const std::shared_ptr<platform::display::Sprite>& holder() const { return _holder; }

 private:
  platform::tween::Tweener& _tweener;
  std::shared_ptr<platform::display::DisplayObjectContainer> _container;
  std::shared_ptr<platform::display::Sprite> _holder;
};

}  // namespace games::videopoker::view::bar
