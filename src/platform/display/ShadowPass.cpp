#include "platform/display/ShadowPass.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/PixelOps.hpp"

namespace platform::display {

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
  for (std::size_t i = 0; i < px.data.size(); ++i) {
    const std::uint32_t src = px.data[i];
    const double srcA = (src >> 24) / 255.0;
    double shadowA = std::min(1.0, mask[i] / 255.0 * k);
    if (inner) shadowA *= srcA;  // an inner shadow stays inside the shape
    const auto sa = static_cast<std::uint32_t>(std::lround(shadowA * 255));
    const std::uint32_t shadow =
        (sa << 24) | (((cr * sa + 127) / 255) << 16) | (((cg * sa + 127) / 255) << 8) | ((cb * sa + 127) / 255);
    std::uint32_t out;
    if (inner) {
      out = knockout || hideObject ? shadow : 0;
      if (!(knockout || hideObject)) {
        // shadow over the picture, both premultiplied
        const double inv = 1 - shadowA;
        const auto ch = [&](int sh) {
          return static_cast<std::uint32_t>(std::lround(((shadow >> sh) & 255) + ((src >> sh) & 255) * inv));
        };
        out = (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
      }
    } else if (hideObject) {
      out = shadow;
    } else if (knockout) {
      const double keep = 1 - srcA;
      const auto ch = [&](int sh) { return static_cast<std::uint32_t>(std::lround(((shadow >> sh) & 255) * keep)); };
      out = (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    } else {
      // the picture over its shadow
      const double inv = 1 - srcA;
      const auto ch = [&](int sh) {
        return static_cast<std::uint32_t>(
            std::min(255L, std::lround(((src >> sh) & 255) + ((shadow >> sh) & 255) * inv)));
      };
      out = (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    }
    px.data[i] = out;
  }
}

}  // namespace platform::display
