#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/display/PixelOps.hpp"

using namespace platform::display;

// Every premultiplied channel under every alpha comes back to straight alpha as the rounded division
// makes it (the division is done by a reciprocal).
TEST(PixelOps, StraightensEveryChannelUnderEveryAlphaAsTheDivisionRoundsIt) {
  for (std::uint32_t a = 0; a < 256; ++a)
    for (std::uint32_t v = 0; v < 256; ++v) {
      const std::uint32_t c = a << 24 | v << 16 | (255 - v) << 8 | (v * 7 & 255);
      const auto div = [a](std::uint32_t x) { return std::min<std::uint32_t>(255, (x * 255 + a / 2) / a); };
      const std::uint32_t want = a == 255 ? c
                                 : a == 0 ? 0
                                          : a << 24 | div(v) << 16 | div(255 - v) << 8 | div(v * 7 & 255);
      ASSERT_EQ(pixelops::straight(c), want) << "alpha " << a << ", value " << v;
    }
}
