#include "platform/display/ShadowPass.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/display/PixelOps.hpp"

namespace platform::display {

namespace {

/** std::lround of a value from 0 to 2^31: its whole part, one more from a half up, without a library call. */
inline long roundHalfUp(double v) {
  const auto whole = static_cast<long>(v);
  return whole + (v - static_cast<double>(whole) >= 0.5 ? 1 : 0);
}

/** Each channel of a premultiplied pixel times `keep`, rounded. */
std::uint32_t scaled(std::uint32_t px, double keep) {
  std::uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8) out |= std::uint32_t(roundHalfUp(((px >> sh) & 255) * keep)) << sh;
  return out;
}

/** The picture over its shadow, both premultiplied: each channel src + shadow * inv, rounded, at most 255. */
std::uint32_t over(std::uint32_t src, std::uint32_t shadow, double inv) {
  std::uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8)
    out |= std::uint32_t(std::min(255L, roundHalfUp(((src >> sh) & 255) + ((shadow >> sh) & 255) * inv))) << sh;
  return out;
}

/** over() where the picture is transparent (inv is 1): the channels' sums, at most 255. */
std::uint32_t sumOf(std::uint32_t src, std::uint32_t shadow) {
  std::uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8) out |= std::min(255u, ((src >> sh) & 255) + ((shadow >> sh) & 255)) << sh;
  return out;
}

}  // namespace

BitmapFilter::Margin ShadowPass::margin() const {
  if (inner) return {};
  const int bx = static_cast<int>(std::ceil(std::max(0.0, blurX) / 2 * std::max(1, quality)));
  const int by = static_cast<int>(std::ceil(std::max(0.0, blurY) / 2 * std::max(1, quality)));
  const int ox = static_cast<int>(std::ceil(std::abs(offsetX))), oy = static_cast<int>(std::ceil(std::abs(offsetY)));
  return {bx + (offsetX < 0 ? ox : 0), by + (offsetY < 0 ? oy : 0), bx + (offsetX > 0 ? ox : 0),
          by + (offsetY > 0 ? oy : 0)};
}

void ShadowPass::apply(BitmapFilter::Pixels& px) const {
  const int w = px.width, h = px.height;
  if (w <= 0 || h <= 0) return;
  const int dx = static_cast<int>(std::lround(offsetX)), dy = static_cast<int>(std::lround(offsetY));
  // The shape (or, inner, its outside) moved by the offset.
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, inner ? 255 : 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx = x - dx, sy = y - dy;
      std::uint8_t a = 0;
      if (sx >= 0 && sy >= 0 && sx < w && sy < h)
        a = static_cast<std::uint8_t>(px.data[static_cast<std::size_t>(sy) * w + sx] >> 24);
      else if (inner)
        a = 0;
      mask[static_cast<std::size_t>(y) * w + x] = inner ? static_cast<std::uint8_t>(255 - a) : a;
    }
  pixelops::blurAlpha(mask.data(), w, h, blurX / 2, blurY / 2, quality);
  const double k = std::max(0.0, strength) * std::clamp(alpha, 0.0, 1.0);
  const std::uint32_t cr = (color >> 16) & 255, cg = (color >> 8) & 255, cb = color & 255;
  const auto shadowOf = [&](double shadowA) {
    const auto sa = static_cast<std::uint32_t>(std::lround(shadowA * 255));
    return (sa << 24) | (((cr * sa + 127) / 255) << 16) | (((cg * sa + 127) / 255) << 8) | ((cb * sa + 127) / 255);
  };
  // Outside an inner shadow the shadow's pixel depends on the mask's value alone: one per value.
  std::array<std::uint32_t, 256> shadows{};
  if (!inner)
    for (std::uint32_t m = 0; m < 256; ++m) shadows[m] = shadowOf(std::min(1.0, m / 255.0 * k));
  for (std::size_t i = 0; i < px.data.size(); ++i) {
    const std::uint32_t src = px.data[i];
    const std::uint32_t srcA = src >> 24;
    if (inner) {
      // An inner shadow stays inside the shape.
      const double shadowA = std::min(1.0, mask[i] / 255.0 * k) * (srcA / 255.0);
      px.data[i] = innerPixel(src, shadowOf(shadowA), shadowA);
      continue;
    }
    const std::uint32_t shadow = shadows[mask[i]];
    if (hideObject) {
      px.data[i] = shadow;
    } else if (knockout) {
      px.data[i] = shadow == 0 || srcA == 255 ? 0 : scaled(shadow, 1 - srcA / 255.0);
    } else if (shadow == 0 || srcA == 255) {
      px.data[i] = src;  // the picture over nothing, or over what it hides: itself
    } else if (srcA == 0) {
      px.data[i] = sumOf(src, shadow);
    } else {
      px.data[i] = over(src, shadow, 1 - srcA / 255.0);
    }
  }
}

std::uint32_t ShadowPass::innerPixel(std::uint32_t src, std::uint32_t shadow, double shadowA) const {
  if (knockout || hideObject) return shadow;
  // The shadow over the picture, both premultiplied. The shadow's alpha is rounded to a whole value first,
  // so a channel's sum can come out half a step past 255 (a shadow of half strength over an opaque
  // pixel): it is held at 255 rather than carried into the channel above.
  const double inv = 1 - shadowA;
  std::uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8)
    out |= std::uint32_t(std::min(255L, roundHalfUp(((shadow >> sh) & 255) + ((src >> sh) & 255) * inv))) << sh;
  return out;
}

}  // namespace platform::display
