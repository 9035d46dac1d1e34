/*
 * Converts 32-bit ARGB pixels between straight and premultiplied alpha, one at a time or over
 * surfaces, and blurs a separate alpha plane. The surface functions share the two per-pixel
 * conversions and step rows by the surface's pitch, while the pixel copies are packed with no gap
 * between rows. Surfaces that are null or have no pixels are left alone.
 */
#include "platform/display/PixelOps.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace platform::display::pixelops {

namespace {

template <typename Fn>
void eachPixel(SDL_Surface* s, Fn fn) {
  if (!s || !s->pixels) return;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] = fn(row[x]);
  }
}

// Reads values behind the one it writes, so in and out must not overlap. With r = 1, the row 0 0
// 255 0 0 becomes 0 85 85 85 0. The stride lets the same code run along rows (1) or columns (the
// width).
void boxBlur1D(const std::uint8_t* in, std::uint8_t* out, int n, int stride, int r) {
  // Sliding sum over a window of 2r + 1, edges padded with transparency.
  const int window = 2 * r + 1;
  int sum = 0;
  for (int i = -r; i <= r; ++i)
    if (i >= 0 && i < n) sum += in[i * stride];
  for (int i = 0; i < n; ++i) {
    out[i * stride] = static_cast<std::uint8_t>((sum + window / 2) / window);
    const int add = i + r + 1, drop = i - r;
    if (add < n) sum += in[add * stride];
    if (drop >= 0) sum -= in[drop * stride];
  }
}

}  // namespace

// Rounds to nearest: a channel of 200 at alpha 128 gives (25600 + 127) / 255 = 100.
std::uint32_t premultiplied(std::uint32_t c) {
  const std::uint32_t a = c >> 24;
  if (a == 255) return c;
  if (a == 0) return 0;
  const auto mul = [a](std::uint32_t v) { return (v * a + 127) / 255; };
  return (a << 24) | (mul((c >> 16) & 255) << 16) | (mul((c >> 8) & 255) << 8) | mul(c & 255);
}

// The inverse up to rounding: 100 at alpha 128 gives (25500 + 64) / 128 = 199, not the 200 it may
// have come from. Colour under zero alpha is lost.
std::uint32_t straight(std::uint32_t c) {
  const std::uint32_t a = c >> 24;
  if (a == 255) return c;
  if (a == 0) return 0;
  // n / a as n * ceil(2^32 / a) >> 32: exact for every n below 2^16 (the error stays under 1 / a).
  static constexpr auto kReciprocal = [] {
    std::array<std::uint64_t, 256> r{};
    for (std::uint64_t d = 1; d < 256; ++d) r[d] = ((std::uint64_t(1) << 32) + d - 1) / d;
    return r;
  }();
  const std::uint64_t reciprocal = kReciprocal[a];
  const auto div = [a, reciprocal](std::uint32_t v) {
    // The largest numerator is 65152, within the exact range. The cap handles a channel greater
    // than its alpha, which would otherwise spill into the next channel.
    return std::min<std::uint32_t>(255, std::uint32_t(((v * 255 + a / 2) * reciprocal) >> 32));
  };
  return (a << 24) | (div((c >> 16) & 255) << 16) | (div((c >> 8) & 255) << 8) | div(c & 255);
}

void premultiply(SDL_Surface* s) { eachPixel(s, premultiplied); }
void unpremultiply(SDL_Surface* s) { eachPixel(s, straight); }

BitmapFilter::Pixels read(const SDL_Surface* s) {
  BitmapFilter::Pixels p;
  if (!s || !s->pixels) return p;
  p.width = s->w;
  p.height = s->h;
  p.data.resize(static_cast<std::size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    std::copy(row, row + s->w, p.data.begin() + static_cast<std::ptrdiff_t>(y) * s->w);
  }
  return p;
}

// The area is clipped to the surface: x = -5 with w = 10 covers columns 0 to 4. Translucent pixels
// must go through only once, as a second pass would brighten them again.
void straightenArea(SDL_Surface* s, int x, int y, int w, int h) {
  if (!s || !s->pixels) return;
  const int x0 = std::max(0, x), y0 = std::max(0, y), x1 = std::min(s->w, x + w), y1 = std::min(s->h, y + h);
  for (int row = y0; row < y1; ++row) {
    auto* px = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + row * s->pitch);
    for (int col = x0; col < x1; ++col) px[col] = straight(px[col]);
  }
}

// A size mismatch leaves the surface untouched.
void writeStraight(const BitmapFilter::Pixels& p, SDL_Surface* s) {
  if (!s || !s->pixels || s->w != p.width || s->h != p.height) return;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] = straight(p.data[static_cast<std::size_t>(y) * s->w + x]);
  }
}

// Radii are truncated, so 0.9 leaves its axis unblurred, and a pass count below 1 still blurs
// once. Each axis is written to the scratch buffer and copied back, so the vertical blur works on
// the horizontal result.
void blurAlpha(std::uint8_t* alpha, int w, int h, double radiusX, double radiusY, int passes) {
  const int rx = std::max(0, static_cast<int>(radiusX)), ry = std::max(0, static_cast<int>(radiusY));
  if ((rx == 0 && ry == 0) || w <= 0 || h <= 0) return;
  std::vector<std::uint8_t> tmp(static_cast<std::size_t>(w) * h);
  for (int pass = 0; pass < std::max(1, passes); ++pass) {
    if (rx > 0) {
      for (int y = 0; y < h; ++y) boxBlur1D(alpha + y * w, tmp.data() + y * w, w, 1, rx);
      std::copy(tmp.begin(), tmp.end(), alpha);
    }
    if (ry > 0) {
      for (int x = 0; x < w; ++x) boxBlur1D(alpha + x, tmp.data() + x, h, w, ry);
      std::copy(tmp.begin(), tmp.end(), alpha);
    }
  }
}

}  // namespace platform::display::pixelops
