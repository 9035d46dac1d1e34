#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/display/DisplayObject.hpp"
#include "platform/tween/Tweener.hpp"

namespace framework::view {

/**
 * Tweens the object's alpha to `to` in `seconds` (quadratic ease-out). The tween holds the object
 * weakly: one that is gone by a step or the end is simply not touched.
 */
inline platform::tween::TweenId fadeAlpha(platform::tween::Tweener& tweener,
                                          const std::shared_ptr<platform::display::DisplayObject>& object,
                                          double to, double seconds, std::function<void()> onComplete = {}) {
  std::weak_ptr<platform::display::DisplayObject> weak = object;
  platform::tween::Property alpha{
      "alpha",
      [weak] {
        auto o = weak.lock();
        return o ? o->alpha() : 0.0;
      },
      [weak](double v) {
        if (auto o = weak.lock()) o->setAlpha(v);
      },
      to};
  platform::tween::TweenOptions options;
  options.onComplete = std::move(onComplete);
  return tweener.to(object.get(), seconds, {std::move(alpha)}, std::move(options));
}

}  // namespace framework::view
