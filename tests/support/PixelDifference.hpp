#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/display/BitmapData.hpp"
#include "platform/render/Renderer.hpp"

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

/**
 * Fails when the frame `tracked` holds differs from the one `full` draws whole now, naming the moment and
 * saving both frames as `<savedAs>_tracked.png` and `<savedAs>_full.png`.
 */
inline void expectSameAsWholeFrame(platform::render::Renderer& tracked, platform::render::Renderer& full,
                                   const std::string& moment, const std::string& savedAs) {
  auto mine = tracked.capture();
  full.render(true);
  auto whole = full.capture();
  const auto difference = pixelDifference(*mine, *whole);
  if (difference.count == 0) return;
  ADD_FAILURE() << moment << ": " << difference.count << " pixels differ, the first at " << difference.firstX << ","
                << difference.firstY;
  EXPECT_TRUE(mine->savePng(savedAs + "_tracked.png").ok());
  EXPECT_TRUE(whole->savePng(savedAs + "_full.png").ok());
}

}  // namespace testsupport
