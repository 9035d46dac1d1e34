/*
 * Works out where a modal window starts and rests, and tweens it between the two. Screen points
 * are converted into the parent's space when there is a stage; without one, the data model's
 * original size and a top of 0 stand in. The close helper is independent of the drop and can be
 * attached before it.
 */
#include "games/videopoker/view/modal/ModalDrop.hpp"

#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/assets/Symbol.hpp"
#include "platform/assets/SymbolInstance.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Stage.hpp"

namespace games::videopoker::view::modal {

using platform::display::Point;

Point ModalDrop::screenMiddle(const platform::display::DisplayObject& parent) {
  if (const auto* on = parent.stage()) return parent.globalToLocal({on->stageWidth() / 2.0, on->stageHeight() / 2.0});
  const auto& size = videopokercontainer::model::VideoPokerNorvelDataModel::me().originalSize();
  return {size.width / 2, size.height / 2};
}

void ModalDrop::onFirstClose(const std::shared_ptr<platform::display::DisplayObject>& window, const char* closeEvent,
                             std::function<void()> closed) {
  std::weak_ptr<platform::display::DisplayObject> weak = window;
  std::string type = closeEvent;
  // The window is held weakly because it owns this listener and would otherwise keep itself alive.
  // The lambda is mutable so that `closed` can really be moved out; `run` then outlives the
  // closure.
  window->addEventListener(type, [weak, type, closed = std::move(closed)](platform::display::Event&) mutable {
    auto run = std::move(closed);
    if (auto open = weak.lock()) open->removeAllEventListeners(type);  // destroys this listener: `run` holds the call
    if (run) run();
  });
}

platform::display::Rectangle ModalDrop::drawnSize(const platform::display::DisplayObject& asset) {
  // A symbol instance reports its symbol's nominal size, which does not depend on the measured
  // bounds of its current content.
  if (const auto* made = dynamic_cast<const platform::assets::SymbolInstance*>(&asset))
    return {0, 0, made->symbol().width(), made->symbol().height()};
  return {0, 0, asset.width(), asset.height()};
}

double ModalDrop::screenTop(const platform::display::DisplayObject& parent) {
  if (parent.stage()) return parent.globalToLocal({0, 0}).y;
  return 0;
}

void ModalDrop::run(platform::tween::Tweener& tweener, const platform::display::DisplayObjectPtr& window, double width,
                    double height, std::function<void()> landed) {
  // Add the window to its parent before calling this; without a parent, its own space is used for
  // the sums.
  const platform::display::DisplayObject& space = window->parent() ? *window->parent() : *window;
  const Point middle = screenMiddle(space);
  // With an unscaled screen 600 high and a window 400 high, y starts at 0 - 400 = -400 and ends at
  // 300 - 200 - 30 = 70.
  window->setPosition(middle.x - width / 2, screenTop(space) - height);
  platform::tween::TweenOptions options;
  if (landed) options.onComplete = std::move(landed);
  tweener.to(window, SECONDS, platform::tween::DisplayProps{.y = middle.y - height / 2 - REST_ABOVE_MIDDLE},
             std::move(options));
}

}  // namespace games::videopoker::view::modal
