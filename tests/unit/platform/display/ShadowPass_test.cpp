#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/display/PixelOps.hpp"
#include "platform/display/ShadowPass.hpp"

using namespace platform::display;

namespace {

// The shadow as it was before its pixels were looked up by the mask's value and rounded without library
// calls, kept here as the reference its pixels must equal.
void formerShadow(const ShadowPass& f, BitmapFilter::Pixels& px) {
  const int w = px.width, h = px.height;
  const int dx = static_cast<int>(std::lround(f.offsetX)), dy = static_cast<int>(std::lround(f.offsetY));
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, f.inner ? 255 : 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx = x - dx, sy = y - dy;
      std::uint8_t a = 0;
      if (sx >= 0 && sy >= 0 && sx < w && sy < h)
        a = static_cast<std::uint8_t>(px.data[std::size_t(sy) * w + sx] >> 24);
      mask[std::size_t(y) * w + x] = f.inner ? static_cast<std::uint8_t>(255 - a) : a;
    }
  pixelops::blurAlpha(mask.data(), w, h, f.blurX / 2, f.blurY / 2, f.quality);
  const double k = std::max(0.0, f.strength) * std::clamp(f.alpha, 0.0, 1.0);
  const std::uint32_t cr = (f.color >> 16) & 255, cg = (f.color >> 8) & 255, cb = f.color & 255;
  for (std::size_t i = 0; i < px.data.size(); ++i) {
    const std::uint32_t src = px.data[i];
    const double srcA = (src >> 24) / 255.0;
    double shadowA = std::min(1.0, mask[i] / 255.0 * k);
    if (f.inner) shadowA *= srcA;
    const auto sa = static_cast<std::uint32_t>(std::lround(shadowA * 255));
    const std::uint32_t shadow =
        (sa << 24) | (((cr * sa + 127) / 255) << 16) | (((cg * sa + 127) / 255) << 8) | ((cb * sa + 127) / 255);
    const auto channels = [](auto ch) { return (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0); };
    std::uint32_t out;
    if (f.inner) {
      const double inv = 1 - shadowA;
      out = f.knockout || f.hideObject ? shadow : channels([&](int sh) {
        return static_cast<std::uint32_t>(std::lround(((shadow >> sh) & 255) + ((src >> sh) & 255) * inv));
      });
    } else if (f.hideObject) {
      out = shadow;
    } else if (f.knockout) {
      out = channels(
          [&](int sh) { return static_cast<std::uint32_t>(std::lround(((shadow >> sh) & 255) * (1 - srcA))); });
    } else {
      out = channels([&](int sh) {
        return static_cast<std::uint32_t>(
            std::min(255L, std::lround(((src >> sh) & 255) + ((shadow >> sh) & 255) * (1 - srcA))));
      });
    }
    px.data[i] = out;
  }
}

/** A premultiplied picture: a shape of opaque pixels with soft edges, stray translucent pixels, clear ground. */
BitmapFilter::Pixels pictureOf(std::mt19937& random) {
  BitmapFilter::Pixels px{41, 29, std::vector<std::uint32_t>(41 * 29, 0)};
  std::uniform_int_distribution<std::uint32_t> byte(0, 255), pick(0, 9);
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x) {
      const bool inside = x > 8 && x < 30 && y > 6 && y < 21;
      const bool edge = inside && (x == 9 || x == 29 || y == 7 || y == 20);
      const std::uint32_t a = inside && !edge ? 255 : edge || pick(random) == 0 ? byte(random) : 0;
      const auto premultiplied = [&] { return byte(random) * a / 255; };
      px.data[std::size_t(y) * px.width + x] = a << 24 | premultiplied() << 16 | premultiplied() << 8 | premultiplied();
    }
  return px;
}

}  // namespace

// Drop shadows and glows, outer and inner, knocked out or hiding the object, of many colours, strengths,
// alphas, blurs and offsets, over pictures of opaque, translucent and clear pixels: every pixel as before.
TEST(ShadowPass, ShadesEveryPixelAsTheFormerShadowDid) {
  std::mt19937 random(79);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 96; ++round) {
    ShadowPass pass;
    pass.inner = round % 2 == 1;
    pass.knockout = round % 3 == 1;
    pass.hideObject = round % 8 >= 6;
    pass.color = std::uint32_t(unit(random) * 0xFFFFFF);
    pass.alpha = round % 5 == 0 ? 1 : unit(random) * 1.2;
    pass.strength = round % 4 == 0 ? 1 : unit(random) * 3;
    pass.blurX = unit(random) * 12;
    pass.blurY = round % 7 == 0 ? 0 : unit(random) * 12;
    pass.quality = 1 + round % 3;
    pass.offsetX = unit(random) * 10 - 5;
    pass.offsetY = unit(random) * 10 - 5;
    BitmapFilter::Pixels mine = pictureOf(random);
    BitmapFilter::Pixels former = mine;
    pass.apply(mine);
    formerShadow(pass, former);
    ASSERT_EQ(mine.data, former.data) << "round " << round;
  }
}

// At half strength an inner shadow's alpha over an opaque pixel is a half step (the mask's odd values), and
// the sum of the rounded shadow and the picture reaches 255.5: the pixel stays opaque, its channels whole.
TEST(ShadowPass, AnInnerShadowAtHalfStrengthKeepsAnOpaquePictureOpaque) {
  for (const std::uint32_t colour : {0x000000u, 0xFFFFFFu, 0x80C040u}) {
    ShadowPass pass;
    pass.inner = true;
    pass.color = colour;
    pass.alpha = 0.5;
    pass.blurX = pass.blurY = 6;
    pass.offsetX = pass.offsetY = 3;
    BitmapFilter::Pixels px{24, 24, std::vector<std::uint32_t>(24 * 24, 0xFFFFFFFFu)};
    pass.apply(px);
    for (std::size_t i = 0; i < px.data.size(); ++i) {
      const std::uint32_t p = px.data[i];
      ASSERT_EQ(p >> 24, 255u) << "pixel " << i << " of colour " << colour;
      for (int sh = 0; sh < 24; sh += 8) ASSERT_LE((p >> sh) & 255, p >> 24) << "pixel " << i;
    }
  }
}
