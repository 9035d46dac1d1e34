#include "games/videopoker/view/bar/RankingPositionAnim.hpp"

#include <cmath>

#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"

namespace games::videopoker::view::bar {

using platform::display::Bitmap;
using platform::display::BitmapData;

RankingPositionAnim::RankingPositionAnim(platform::tween::Tweener& tweener,
                                         std::shared_ptr<platform::display::DisplayObjectContainer> container,
                                         const platform::display::TextField& field)
    : _tweener(tweener), _container(std::move(container)), _holder(std::make_shared<platform::display::Sprite>()) {
  const double width = field.width(), height = field.height();
  const int w = std::max(1, static_cast<int>(std::ceil(width)));
  const int h = std::max(1, static_cast<int>(std::ceil(height)));
  auto picture = std::make_shared<BitmapData>(w, h, true, 0x00000000);
  picture->draw(field);
  auto bitmap = std::make_shared<Bitmap>(picture, true);
  bitmap->setPosition(-width / 2, -height / 2);
  _holder->addChild(bitmap);
  _holder->setMouseEnabled(false);
  // Centred over the field, so the burst grows from the middle of the number.
  _holder->setPosition(field.x() + width / 2, field.y() + height / 2);
  _container->addChild(_holder);
}

void RankingPositionAnim::execute() {
  std::weak_ptr<platform::display::Sprite> holder = _holder;
  std::weak_ptr<platform::display::DisplayObjectContainer> container = _container;
  platform::tween::TweenOptions options;
  // A faded burst has nothing left to show: it leaves, so bursts do not pile up on the button.
  options.onComplete = [holder, container] {
    auto h = holder.lock();
    auto c = container.lock();
    if (h && c) c->removeChild(h.get());
  };
  _tweener.to(_holder, SECONDS, platform::tween::DisplayProps{.alpha = 0, .scale = SCALE}, std::move(options));
}

}  // namespace games::videopoker::view::bar
