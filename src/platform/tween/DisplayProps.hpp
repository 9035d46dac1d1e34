#pragma once

#include <optional>

namespace platform::tween {

/**
 * Target values of a display object's tween; unset ones are left alone. `scale` sets both scales.
 * With designated initializers, name them in this order: `{.x = 10, .alpha = 0}`.
 */
struct DisplayProps {
  std::optional<double> x, y, z, alpha, scaleX, scaleY, scale, rotation, rotationY;
};

}  // namespace platform::tween
