#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "platform/display/SoftwareRaster.hpp"

using namespace platform::display;

namespace {

// The fill as it was before it was made faster, kept here as the reference its pixels must equal.
namespace before {
std::uint32_t div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }
std::uint32_t blend(std::uint32_t dst, std::uint32_t src, std::uint32_t a) {
  if (a == 0) return dst;
  if (a == 255) return src | 0xFF000000u;
  const std::uint32_t ia = 255 - a;
  std::uint32_t rb = (src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t g = (src & 0xFF00u) * a + (dst & 0xFF00u) * ia + 0x8000u;
  g = ((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
  return ((a + div255((dst >> 24) * ia)) << 24) | rb | g;
}
void fillTriangles(SDL_Surface* t, const Point* pts, std::size_t count, std::uint32_t color, int alpha) {
  const auto a = std::uint32_t(alpha);
  const SDL_Rect& clip = t->clip_rect;
  for (std::size_t k = 0; k + 2 < count; k += 3) {
    const Point tri[3] = {pts[k], pts[k + 1], pts[k + 2]};
    const double minY = std::min({tri[0].y, tri[1].y, tri[2].y}), maxY = std::max({tri[0].y, tri[1].y, tri[2].y});
    const int y0 = std::max(clip.y, int(std::ceil(minY - 0.5))), y1 = std::min(clip.y + clip.h, int(std::ceil(maxY - 0.5)));
    for (int y = y0; y < y1; ++y) {
      const double cy = y + 0.5;
      double x0 = 1e30, x1 = -1e30;
      for (int i = 0; i < 3; ++i) {
        const Point p = tri[i], q = tri[(i + 1) % 3];
        if ((cy < p.y && cy < q.y) || (cy > p.y && cy > q.y) || p.y == q.y) continue;
        const double x = p.x + (cy - p.y) * (q.x - p.x) / (q.y - p.y);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
      }
      const int from = std::max(clip.x, int(std::ceil(x0 - 0.5))), to = std::min(clip.x + clip.w, int(std::ceil(x1 - 0.5)));
      auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t->pixels) + y * t->pitch);
      for (int x = from; x < to; ++x) dst[x] = blend(dst[x], color & 0xFFFFFF, a);
    }
  }
}
}  // namespace before

struct Surface {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 97, 83, 32, SDL_PIXELFORMAT_ARGB8888);
  ~Surface() { SDL_FreeSurface(s); }
  std::vector<std::uint32_t> pixels() const {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
      out.insert(out.end(), row, row + s->w);
    }
    return out;
  }
};

}  // namespace

// Fans of round shapes, thin slivers, points on half pixels, shapes past the edges, opaque and translucent
// colours over a translucent background, with and without a clip: the same pixels as before, every one.
TEST(SoftwareRaster, FillsExactlyThePixelsTheFormerFillDid) {
  std::mt19937 random(14);
  std::uniform_real_distribution<double> coord(-20, 110);
  std::uniform_int_distribution<int> alphaOf(1, 255), half(0, 3);
  for (int round = 0; round < 60; ++round) {
    Surface mine, reference;
    for (auto* s : {mine.s, reference.s}) SDL_FillRect(s, nullptr, 0x80336699u);
    if (round % 3 == 1) {
      const SDL_Rect clip{13, 7, 50, 41};
      SDL_SetClipRect(mine.s, &clip);
      SDL_SetClipRect(reference.s, &clip);
    }
    std::vector<Point> points;
    const double cx = coord(random), cy = coord(random), r = 5 + coord(random) / 2;
    for (int i = 0; i < 24; ++i) {  // a fan round a centre, as the round shapes are drawn
      const double a0 = i * std::numbers::pi / 12, a1 = (i + 1) * std::numbers::pi / 12;
      points.insert(points.end(), {{cx, cy}, {cx + r * std::cos(a0), cy + r * std::sin(a0)}, {cx + r * std::cos(a1), cy + r * std::sin(a1)}});
    }
    for (int i = 0; i < 30; ++i) {
      // Loose triangles, some with corners snapped to half pixels, where the edge rules decide.
      auto snap = [&](double v) { return half(random) == 0 ? std::floor(v) + 0.5 : v; };
      points.push_back({snap(coord(random)), snap(coord(random))});
    }
    const int alpha = round % 2 ? 255 : alphaOf(random);
    raster::fillTriangles(mine.s, points.data(), points.size(), 0xC08040 + std::uint32_t(round), alpha);
    before::fillTriangles(reference.s, points.data(), points.size(), 0xC08040 + std::uint32_t(round), alpha);
    ASSERT_EQ(mine.pixels(), reference.pixels()) << "round " << round << ", alpha " << alpha;
  }
}
