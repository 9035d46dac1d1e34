#pragma once

namespace platform::display {

/** A position or an offset in some display object's coordinates. */
struct Point {
  double x = 0;
  double y = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace platform::display
