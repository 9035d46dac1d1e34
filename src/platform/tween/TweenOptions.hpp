#pragma once

#include <functional>

#include "platform/tween/Ease.hpp"

namespace platform::tween {

/** How a tween runs, besides its target, duration and properties. */
struct TweenOptions {
  /** Seconds to wait before starting; the start values are read when the wait is over. */
  double delay = 0.0;
  Easing ease = ease::kDefault;
  /** After every step, the last one included. */
  std::function<void()> onUpdate;
  /** Once, after the final values are set; never for a tween that was killed or overridden. */
  std::function<void()> onComplete;
};

}  // namespace platform::tween
