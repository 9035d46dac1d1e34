/*
 * Box arithmetic shared by the drawing code for bounds, placements and culling. Right and bottom
 * are derived from the corner and the size, so a box stays consistent when one field changes.
 */
#pragma once

#include <algorithm>

#include "platform/display/Point.hpp"

namespace platform::display {

/** An axis-aligned rectangle: top-left corner and size. */
struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  // Left and top edges belong to the box, right and bottom do not: with x 0 and width 10, 0 is
  // inside and 10 is not, so boxes side by side share no point.
  bool contains(double px, double py) const { return px >= x && px < right() && py >= y && py < bottom(); }
  bool contains(Point p) const { return contains(p.x, p.y); }

  /** The smallest rectangle holding both; an empty rectangle adds nothing. */
  Rectangle united(const Rectangle& o) const {
    if (o.isEmpty()) return *this;
    if (isEmpty()) return o;
    const double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
  Rectangle intersection(const Rectangle& o) const {
    const double l = std::max(x, o.x), t = std::max(y, o.y);
    const double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    // Boxes that merely touch give the zero rectangle.
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
  }
  Rectangle inflated(double dx, double dy) const { return {x - dx, y - dy, width + 2 * dx, height + 2 * dy}; }

  friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

}  // namespace platform::display
