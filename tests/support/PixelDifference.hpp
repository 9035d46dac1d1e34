#pragma once

#include <algorithm>

#include "platform/display/BitmapData.hpp"

namespace testsupport {

/** How two frames differ: how many pixels, and where the first one is (-1, -1 when none). */
struct PixelDifference {
  int count = 0;
  int firstX = -1;
  int firstY = -1;
};

/** Compares two pictures pixel by pixel; pictures of different sizes differ everywhere. */
inline PixelDifference pixelDifference(const platform::display::BitmapData& a, const platform::display::BitmapData& b) {
  if (a.width() != b.width() || a.height() != b.height())
    return {std::max(a.width() * a.height(), b.width() * b.height()), 0, 0};
  PixelDifference difference;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.getPixel32(x, y) != b.getPixel32(x, y) && difference.count++ == 0) {
        difference.firstX = x;
        difference.firstY = y;
      }
  return difference;
}

}  // namespace testsupport
