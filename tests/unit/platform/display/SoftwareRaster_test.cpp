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
    const int y0 = std::max(clip.y, int(std::ceil(minY - 0.5))),
              y1 = std::min(clip.y + clip.h, int(std::ceil(maxY - 0.5)));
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
      const int from = std::max(clip.x, int(std::ceil(x0 - 0.5))),
                to = std::min(clip.x + clip.w, int(std::ceil(x1 - 0.5)));
      auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t->pixels) + y * t->pitch);
      for (int x = from; x < to; ++x) dst[x] = blend(dst[x], color & 0xFFFFFF, a);
    }
  }
}
}  // namespace before

// The picture drawing as it was before rows at scale 1 were copied straight and smoothed rows stepped in
// fixed point: its sampling off whole pixels, with and without smoothing, from where the drawing places
// the quad (raster::placeOf).
namespace beforeQuad {
constexpr double kSnap = 1.0 / 65536;
using before::blend;
using before::div255;
inline std::uint32_t fetch(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
}
std::uint32_t bilinear(const SDL_Surface* s, double u, double v, int x0, int y0, int x1, int y1) {
  u -= 0.5;
  v -= 0.5;
  const int ix = int(std::floor(u)), iy = int(std::floor(v));
  const auto fx = std::uint32_t((u - ix) * 256), fy = std::uint32_t((v - iy) * 256);
  const int ax = std::clamp(ix, x0, x1), bx = std::clamp(ix + 1, x0, x1);
  const int ay = std::clamp(iy, y0, y1), by = std::clamp(iy + 1, y0, y1);
  const std::uint32_t p[4] = {fetch(s, ax, ay), fetch(s, bx, ay), fetch(s, ax, by), fetch(s, bx, by)};
  const std::uint32_t w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
  std::uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    std::uint64_t acc = 0;
    for (int k = 0; k < 4; ++k) acc += std::uint64_t((p[k] >> sh) & 255) * w[k];
    out |= std::uint32_t((acc + 32768) >> 16) << sh;
  }
  return out;
}
struct Homography {
  double m[9];
  static bool fromSquare(const Point q[4], Homography& h) {
    const double dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x, sx = q[0].x - q[1].x + q[2].x - q[3].x;
    const double dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y, sy = q[0].y - q[1].y + q[2].y - q[3].y;
    double g = 0, hh = 0;
    if (std::abs(sx) > 1e-9 || std::abs(sy) > 1e-9) {
      const double det = dx1 * dy2 - dx2 * dy1;
      if (std::abs(det) < 1e-12) return false;
      g = (sx * dy2 - dx2 * sy) / det;
      hh = (dx1 * sy - sx * dy1) / det;
    }
    h.m[0] = q[1].x - q[0].x + g * q[1].x;
    h.m[1] = q[3].x - q[0].x + hh * q[3].x;
    h.m[2] = q[0].x;
    h.m[3] = q[1].y - q[0].y + g * q[1].y;
    h.m[4] = q[3].y - q[0].y + hh * q[3].y;
    h.m[5] = q[0].y;
    h.m[6] = g;
    h.m[7] = hh;
    h.m[8] = 1;
    return true;
  }
  bool inverted(Homography& r) const {
    const double* a = m;
    const double c0 = a[4] * a[8] - a[5] * a[7], c1 = a[5] * a[6] - a[3] * a[8], c2 = a[3] * a[7] - a[4] * a[6];
    const double det = a[0] * c0 + a[1] * c1 + a[2] * c2;
    if (std::abs(det) < 1e-12) return false;
    const double k = 1 / det;
    r.m[0] = c0 * k;
    r.m[1] = (a[2] * a[7] - a[1] * a[8]) * k;
    r.m[2] = (a[1] * a[5] - a[2] * a[4]) * k;
    r.m[3] = c1 * k;
    r.m[4] = (a[0] * a[8] - a[2] * a[6]) * k;
    r.m[5] = (a[2] * a[3] - a[0] * a[5]) * k;
    r.m[6] = c2 * k;
    r.m[7] = (a[1] * a[6] - a[0] * a[7]) * k;
    r.m[8] = (a[0] * a[4] - a[1] * a[3]) * k;
    return true;
  }
};
bool rowSpan(const Point q[4], double y, double& x0, double& x1) {
  x0 = 1e30;
  x1 = -1e30;
  for (int i = 0; i < 4; ++i) {
    const Point a = q[i], b = q[(i + 1) % 4];
    if ((y < a.y && y < b.y) || (y > a.y && y > b.y) || a.y == b.y) continue;
    const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
  }
  return x1 > x0;
}
void drawQuad(SDL_Surface* t, const SDL_Surface* p, const Rectangle& src, const Point corners[4], int alpha,
              bool smoothing, bool opaque) {
  const Point* q = corners;
  if (!t || !p || !t->pixels || !p->pixels || alpha <= 0 || src.isEmpty()) return;
  alpha = std::min(alpha, 255);
  const int px0 = std::clamp(int(std::floor(src.left())), 0, p->w - 1),
            py0 = std::clamp(int(std::floor(src.top())), 0, p->h - 1);
  const int px1 = std::clamp(int(std::ceil(src.right())) - 1, 0, p->w - 1),
            py1 = std::clamp(int(std::ceil(src.bottom())) - 1, 0, p->h - 1);

  // Axis-aligned at scale 1 on whole pixels: rows are copied straight.
  const bool aligned = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x;
  if (aligned && q[1].x - q[0].x == src.width && q[3].y - q[0].y == src.height && q[0].x == std::floor(q[0].x) &&
      q[0].y == std::floor(q[0].y) && src.x == std::floor(src.x) && src.y == std::floor(src.y)) {
    ADD_FAILURE() << "the reference draws fractional placements only";
    return;
  }
  const platform::display::raster::QuadPlace place = platform::display::raster::placeOf(corners);
  q = place.corners;

  Homography h, inv;
  if (!Homography::fromSquare(q, h) || !h.inverted(inv)) return;
  const double minY = std::min({q[0].y, q[1].y, q[2].y, q[3].y}), maxY = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
  const SDL_Rect clip{t->clip_rect.x - place.x, t->clip_rect.y - place.y, t->clip_rect.w, t->clip_rect.h};
  const int y0 = std::max(clip.y, int(std::ceil(minY - 0.5)));
  const int y1 = std::min(clip.y + clip.h - 1, int(std::floor(maxY - 0.5)));
  const double* m = inv.m;
  const bool affine = std::abs(m[6]) < 1e-12 && std::abs(m[7]) < 1e-12;
  for (int y = y0; y <= y1; ++y) {
    const double cy = y + 0.5;
    double sx0, sx1;
    if (!rowSpan(q, cy, sx0, sx1)) continue;
    // The row's values start where the picture's span starts, clipped or not, so a clipped drawing
    // shows exactly the pixels of a full one.
    const int x0 = int(std::ceil(sx0 - 0.5));
    const int x1 = std::min(clip.x + clip.w - 1, int(std::ceil(sx1 - 0.5)) - 1);
    const int first = std::max(x0, clip.x);
    if (x1 < first) continue;
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t->pixels) + (y + place.y) * t->pitch) +
                place.x;
    // Unit-square coordinates step linearly along the row before the perspective division.
    double a = m[0] * (x0 + 0.5) + m[1] * cy + m[2];
    double b = m[3] * (x0 + 0.5) + m[4] * cy + m[5];
    double w = m[6] * (x0 + 0.5) + m[7] * cy + m[8];
    if (affine && !smoothing) {
      // Without perspective the picture coordinates step by constants: 16.16 fixed point, no division.
      // Rounded, not truncated: a picture placed on a half pixel samples texel edges exactly, and a
      // value a hair below one would fetch the row above (a row shown twice, the next one lost).
      const double k = 65536.0 / w;
      auto u = std::llround((src.x + a / w * src.width) * 65536.0),
           v = std::llround((src.y + b / w * src.height) * 65536.0);
      const auto du = std::llround(m[0] * src.width * k), dv = std::llround(m[3] * src.height * k);
      u += du * (first - x0);
      v += dv * (first - x0);
      for (int x = first; x <= x1; ++x, u += du, v += dv) {
        const std::uint32_t s = fetch(p, std::clamp(int(u >> 16), px0, px1), std::clamp(int(v >> 16), py0, py1));
        const std::uint32_t sa = opaque ? 255u : s >> 24;
        dst[x] = blend(dst[x], s, alpha == 255 ? sa : div255(sa * std::uint32_t(alpha)));
      }
      continue;
    }
    for (int x = x0; x < first; ++x, a += m[0], b += m[3], w += m[6]) {}
    for (int x = first; x <= x1; ++x, a += m[0], b += m[3], w += m[6]) {
      const double u = src.x + (a / w) * src.width, v = src.y + (b / w) * src.height;
      std::uint32_t s;
      if (smoothing) {
        s = bilinear(p, u, v, px0, py0, px1, py1);
      } else {
        s = fetch(p, std::clamp(int(std::floor(u + kSnap)), px0, px1),
                  std::clamp(int(std::floor(v + kSnap)), py0, py1));
      }
      const std::uint32_t sa = opaque ? 255u : s >> 24;
      const std::uint32_t fa = alpha == 255 ? sa : div255(sa * std::uint32_t(alpha));
      dst[x] = blend(dst[x], s, fa);
    }
  }
}
}  // namespace beforeQuad

struct Surface {
  explicit Surface(int width = 97, int height = 83)
      : s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  SDL_Surface* s;
  ~Surface() { SDL_FreeSurface(s); }
  std::vector<std::uint32_t> pixels() const {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s->h; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
      out.insert(out.end(), row, row + s->w);
    }
    return out;
  }
};

/** Both surfaces on a translucent ground, clipped alike or not. */
void prepare(Surface& mine, Surface& reference, bool clipped) {
  const SDL_Rect clip{13, 7, 50, 41};
  for (auto* s : {mine.s, reference.s}) {
    SDL_FillRect(s, nullptr, 0x80336699u);
    if (clipped) SDL_SetClipRect(s, &clip);
  }
}

/** A picture of varied texels: one in five opaque, the others of every alpha. */
SDL_Surface* patternedPicture() {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<std::uint32_t*>(picture->pixels);
  for (int i = 0; i < 37 * 23; ++i) px[i] = std::uint32_t(i * 2654435761u) | (i % 5 == 0 ? 0xFF000000u : 0u);
  return picture;
}

/** A part of the patterned picture, from 5 x 3 texels to its whole, at a random place in it. */
Rectangle randomPart(std::mt19937& random, std::uniform_real_distribution<double>& unit) {
  return {std::floor(unit(random) * 10), std::floor(unit(random) * 8), 5 + std::floor(unit(random) * 27),
          3 + std::floor(unit(random) * 15)};
}

/** Part `src` of the picture drawn over `q` now and as the former drawing did: every pixel the same. */
void expectAsBefore(SDL_Surface* picture, const Rectangle& src, const Point q[4], int alpha, bool smoothing,
                    bool opaque, bool clipped, int round) {
  Surface mine, reference;
  prepare(mine, reference, clipped);
  raster::drawQuad(mine.s, picture, src, q, alpha, smoothing, opaque);
  beforeQuad::drawQuad(reference.s, picture, src, q, alpha, smoothing, opaque);
  ASSERT_EQ(mine.pixels(), reference.pixels()) << "round " << round;
}

/** A picture drawn scaled, unturned, at `x` on a row: the zone of the lobby sliding, a stage's picture in its slot. */
struct ScaledCase {
  double scale, x;
  Rectangle src;
};

/**
 * Part `c.src` of a picture at least 24 texels high drawn scaled but not turned over a 1300 x 30 target
 * (clipped or not), now (by `runs` when given) and as the former drawing did: every pixel the same.
 */
void expectScaledAsBefore(SDL_Surface* picture, const ScaledCase& c, int alpha, bool smoothing, bool opaque,
                          bool clipped, const raster::Runs* runs = nullptr) {
  Surface mine(1300, 30), reference(1300, 30);
  const SDL_Rect clip{40, 3, 1000, 20};
  for (auto* target : {mine.s, reference.s}) {
    SDL_FillRect(target, nullptr, 0x80336699u);
    if (clipped) SDL_SetClipRect(target, &clip);
  }
  const double width = c.src.width * c.scale, y = -1.625, height = c.src.height * 1.4375;
  const Point q[4] = {{c.x, y}, {c.x + width, y}, {c.x + width, y + height}, {c.x, y + height}};
  raster::drawQuad(mine.s, picture, c.src, q, alpha, smoothing, opaque, runs);
  beforeQuad::drawQuad(reference.s, picture, c.src, q, alpha, smoothing, opaque);
  ASSERT_EQ(mine.pixels(), reference.pixels())
      << "scale " << c.scale << ", x " << c.x << ", smoothing " << smoothing << ", alpha " << alpha;
}

}  // namespace

// Fans of round shapes, thin slivers, points on half pixels, shapes past the edges, opaque and translucent
// colours over a translucent background, with and without a clip: the same pixels as before, every one.
TEST(SoftwareRaster, FillsExactlyThePixelsTheFormerFillDid) {
  std::mt19937 random(14);
  std::uniform_real_distribution<double> coord(-20, 110);
  std::uniform_int_distribution<int> alphaOf(1, 255), half(0, 3);
  for (int round = 0; round < 60; ++round) {
    Surface mine, reference;
    prepare(mine, reference, round % 3 == 1);
    std::vector<Point> points;
    const double cx = coord(random), cy = coord(random), r = 5 + coord(random) / 2;
    for (int i = 0; i < 24; ++i) {  // a fan round a centre, as the round shapes are drawn
      const double a0 = i * std::numbers::pi / 12, a1 = (i + 1) * std::numbers::pi / 12;
      points.insert(
          points.end(),
          {{cx, cy}, {cx + r * std::cos(a0), cy + r * std::sin(a0)}, {cx + r * std::cos(a1), cy + r * std::sin(a1)}});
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

// Convex outlines as shapes make them (rectangles on whole and half pixels, round rectangles, ellipses,
// thin slivers, outlines reaching far past the surface), turned, scaled and placed on sub-pixels, filled
// in one run a row: the same pixels as the former fill of the fan of triangles from the first corner.
TEST(SoftwareRaster, FillsConvexOutlinesExactlyAsTheFormerFillFilledTheirFans) {
  std::mt19937 random(1414);
  std::uniform_real_distribution<double> unit(0, 1);
  const auto outline = [&](int kind, double w, double h) {
    std::vector<Point> corners;
    if (kind == 0) return std::vector<Point>{{0, 0}, {w, 0}, {w, h}, {0, h}};
    const int n = kind == 1 ? 64 : 6;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * std::numbers::pi * i / n;
      corners.push_back({w / 2 + w / 2 * std::cos(a), h / 2 + h / 2 * std::sin(a)});
    }
    if (kind == 3) {  // round rectangle corners: quarter arcs round four centres
      corners.clear();
      const double r = std::min(w, h) / 4;
      const Point centres[4] = {{w - r, r}, {w - r, h - r}, {r, h - r}, {r, r}};
      for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 4; ++i) {
          const double a = -std::numbers::pi / 2 + (c + i / 4.0) * std::numbers::pi / 2;
          corners.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
        }
    }
    return corners;
  };
  for (int round = 0; round < 400; ++round) {
    Surface mine, reference;
    prepare(mine, reference, round % 5 == 2);
    const int kind = round % 4;
    const bool sliver = round % 7 == 3, huge = round % 23 == 5, aligned = round % 3 == 0;
    const double w = huge ? 3e6 : 2 + unit(random) * 90, h = sliver ? 0.3 + unit(random) : 2 + unit(random) * 70;
    const double turn = aligned ? 0 : unit(random) * 2 * std::numbers::pi,
                 scale = aligned ? 1 : 0.4 + unit(random) * 1.5;
    // Aligned rounds sit on whole or half pixels, where edges run through pixel centres.
    const double ox = aligned ? std::floor(unit(random) * 40) + (round % 2) * 0.5 : unit(random) * 80 - 10;
    const double oy = aligned ? std::floor(unit(random) * 40) + (round % 2) * 0.5 : unit(random) * 60 - 10;
    std::vector<Point> corners;
    for (const Point& p : outline(kind, w, h))
      corners.push_back({ox + scale * (p.x * std::cos(turn) - p.y * std::sin(turn)) - (huge ? 1.5e6 : 0),
                         oy + scale * (p.x * std::sin(turn) + p.y * std::cos(turn))});
    std::vector<Point> fan;
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
      fan.insert(fan.end(), {corners[0], corners[i], corners[i + 1]});
    const int alpha = round % 2 ? 255 : 90;
    raster::fillConvex(mine.s, corners.data(), corners.size(), 0x40C080, alpha);
    before::fillTriangles(reference.s, fan.data(), fan.size(), 0x40C080, alpha);
    ASSERT_EQ(mine.pixels(), reference.pixels()) << "round " << round << ", kind " << kind;
  }
}

// Every alpha over every value a channel of the background can hold, in runs of every length up to a
// row: each pixel blended exactly as SDL's BLEND rounds it.
TEST(SoftwareRaster, BlendsEveryAlphaOverEveryBackgroundAsBefore) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<std::uint32_t*>(s->pixels);
  const auto background = [](std::uint32_t x) { return x << 24 | (255 - x) << 16 | (x * 7 & 255) << 8 | x; };
  for (const std::uint32_t colour : {0x000000u, 0xFFFFFFu, 0x12C0E7u})
    for (int alpha = 1; alpha < 256; ++alpha) {
      const int width = 1 + (alpha * 37) % 256;
      for (std::uint32_t x = 0; x < 256; ++x) px[x] = background(x);
      const Point rect[4] = {{0, 0}, {double(width), 0}, {double(width), 1}, {0, 1}};
      raster::fillConvex(s, rect, 4, colour, alpha);
      for (std::uint32_t x = 0; x < 256; ++x) {
        const std::uint32_t want =
            int(x) < width ? before::blend(background(x), colour, std::uint32_t(alpha)) : background(x);
        ASSERT_EQ(px[x], want) << "alpha " << alpha << ", x " << x << ", colour " << colour;
      }
    }
  SDL_FreeSurface(s);
}

// Pictures at scale 1 on sub-pixel placements, opaque or not, faded or not, parts of them with their
// edge texels repeated where the placement runs past them, clipped or not: the same pixels as the
// former drawing sampled texel by texel.
TEST(SoftwareRaster, DrawsUnscaledPicturesOnSubPixelsAsTheFormerDrawingDid) {
  SDL_Surface* picture = patternedPicture();
  std::mt19937 random(77);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 120; ++round) {
    const Rectangle src = randomPart(random, unit);
    const double x = unit(random) * 90 - 15, y = unit(random) * 70 - 10;
    const Point q[4] = {{x, y}, {x + src.width, y}, {x + src.width, y + src.height}, {x, y + src.height}};
    const int alpha = round % 3 == 0 ? 255 : 1 + int(unit(random) * 254);
    expectAsBefore(picture, src, q, alpha, false, round % 2 == 0, round % 4 == 1, round);
  }
  SDL_FreeSurface(picture);
}

// Smoothed pictures turned, scaled, under perspective, on whole and half pixels, opaque or not, faded or
// not, clipped or not, parts of them with edge texels repeated: the same pixels as the former sampling,
// which divided twice a pixel.
TEST(SoftwareRaster, SmoothsTurnedScaledAndProjectedPicturesAsTheFormerDrawingDid) {
  SDL_Surface* picture = patternedPicture();
  std::mt19937 random(91);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 400; ++round) {
    const Rectangle src = randomPart(random, unit);
    // Every other round on texel edges: quarter turns, simple scales, whole and half pixels.
    const bool onEdges = round % 2 == 1;
    constexpr double kScales[] = {1, 2, 0.5, 3, 1.0 / 3, 1.25, 0.1};
    const double angle = onEdges ? (round / 2 % 4) * std::numbers::pi / 2 : unit(random) * 2 * std::numbers::pi;
    const double scale = onEdges ? kScales[round / 8 % 7] : 0.3 + unit(random) * 3;
    const double c = std::round(std::cos(angle) * 1e12) / 1e12 * scale,
                 s = std::round(std::sin(angle) * 1e12) / 1e12 * scale;
    double x = unit(random) * 60, y = unit(random) * 50;
    if (onEdges) {
      x = std::floor(x) + (round % 3 == 0 ? 0.5 : 0);
      y = std::floor(y) + (round % 5 == 0 ? 0.5 : 0);
      if (scale == 1 && angle == 0 && x == std::floor(x) && y == std::floor(y)) x += 0.5;  // else copied
    }
    const auto at = [&](double u, double v) { return Point{x + c * u - s * v, y + s * u + c * v}; };
    Point q[4] = {at(0, 0), at(src.width, 0), at(src.width, src.height), at(0, src.height)};
    if (round % 6 == 2) {  // a turn about the vertical axis seen in perspective: one side nearer
      const double near = 1 + unit(random) * 0.6;
      q[1] = {q[0].x + (q[1].x - q[0].x) * near, q[0].y + (q[1].y - q[0].y) * near - 3};
      q[2] = {q[3].x + (q[2].x - q[3].x) * near, q[3].y + (q[2].y - q[3].y) * near + 3};
    }
    const int alpha = round % 3 == 0 ? 255 : 1 + int(unit(random) * 254);
    expectAsBefore(picture, src, q, alpha, true, round % 4 < 2, round % 4 == 1, round);
  }
  SDL_FreeSurface(picture);
}

// Rows far longer than the batches their pixels are sampled in, turned a little, stretched or shrunk, in
// perspective or not, smoothed or not, starting past the target's left edge or not: the same pixels as
// the former drawing, across every batch's end.
TEST(SoftwareRaster, DrawsLongRowsAsTheFormerDrawingDid) {
  SDL_Surface* picture = patternedPicture();
  std::mt19937 random(1407);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 24; ++round) {
    Surface mine(1300, 24), reference(1300, 24);
    for (auto* target : {mine.s, reference.s}) SDL_FillRect(target, nullptr, 0x80336699u);
    const double x = unit(random) * 40 - (round % 3 == 0 ? 60 : 0), y = unit(random) * 8 - 4;
    const double width = 600 + unit(random) * 700, height = 6 + unit(random) * 30, lean = unit(random) * 6 - 3;
    Point q[4] = {{x, y}, {x + width, y + lean}, {x + width - lean, y + lean + height}, {x - lean, y + height}};
    if (round % 2 == 1) {  // the right side nearer
      q[1].y -= 4;
      q[2].y += 4;
    }
    const Rectangle src{double(round % 5), 1, 30, 20};
    const int alpha = round % 4 == 0 ? 255 : 37 + round * 9;
    const bool smoothing = round % 6 != 5, opaque = round % 4 == 1;
    raster::drawQuad(mine.s, picture, src, q, alpha, smoothing, opaque);
    beforeQuad::drawQuad(reference.s, picture, src, q, alpha, smoothing, opaque);
    ASSERT_EQ(mine.pixels(), reference.pixels()) << "round " << round;
  }
  SDL_FreeSurface(picture);
}

// Pictures scaled but not turned (a zone of the lobby at the phones' scale as it slides, a stage's
// picture shrunk into its slot, a kept picture drawn a little larger), mirrored or not, on fractional
// placements, smoothed or not, faded or not, their rows running past the picture's edges and across
// batches, clipped or not: the same pixels as the former drawing.
TEST(SoftwareRaster, DrawsScaledUnturnedPicturesAsTheFormerDrawingDid) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 1600, 24, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* texels = static_cast<std::uint32_t*>(picture->pixels);
  for (int i = 0; i < 1600 * 24; ++i) texels[i] = std::uint32_t(i * 2654435761u) | (i % 5 < 3 ? 0xFF000000u : 0u);
  const ScaledCase cases[] = {{0.85, -33.6746, {0, 0, 1600, 24}},    {0.851, 782.884, {0, 0, 1600, 24}},
                              {0.19, 42.8777, {2, 1, 1500, 20}},     {1.012, -268.282, {0, 0, 1600, 24}},
                              {2.37, -7.25, {3.5, 2, 600, 9.5}},     {-0.85, 1290.31, {0, 0, 1600, 24}},
                              {33.1, -250.5, {10, 0, 37, 23}},       {0.5, 0.5, {0, 0, 1600, 24}}};
  int round = 0;
  for (const ScaledCase& c : cases)
    for (const bool smoothing : {false, true})
      for (const int alpha : {255, 232}) {
        expectScaledAsBefore(picture, c, alpha, smoothing, round % 4 == 2, round % 3 == 1);
        ++round;
      }
  SDL_FreeSurface(picture);
}

// A translucent picture of runs of equal texels (a lobby zone's panel), its top rows and some runs
// transparent, drawn by its runs scaled but not turned: shrunk as the zones slide on a phone, shrunk
// hard, a little larger, on half pixels, parts of it with its edge texels repeated, faded or not,
// clipped or not, starting left of the target or not; mirrored, which is drawn texel by texel: the
// same pixels as the former drawing.
TEST(SoftwareRaster, DrawsTranslucentPicturesByTheirRunsAsTheFormerDrawingDid) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 1600, 24, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* texels = static_cast<std::uint32_t*>(picture->pixels);
  std::mt19937 random(1414);
  for (int i = 0; i < 2 * 1600; ++i) texels[i] = 0;
  for (int i = 2 * 1600; i < 1600 * 24;) {
    const int length = 1 + int(random() % 40);
    const std::uint32_t kind = random() % 4, colour = random() & 0xFFFFFFu;
    const std::uint32_t alpha = kind == 0 ? 0u : kind == 1 ? 255u : 1 + random() % 254;
    for (int k = 0; k < length && i < 1600 * 24; ++k, ++i) texels[i] = alpha << 24 | colour;
  }
  const raster::Runs runs = raster::runsOf(picture, 0, 0);
  ASSERT_EQ(runs.y, 2);
  const ScaledCase cases[] = {{0.7667, -235.35, {0, 0, 1600, 24}}, {0.7667, 500.65, {0, 0, 1600, 24}},
                              {0.19, 42.8777, {2, 1, 1500, 20}},   {1.084, -268.282, {0, 0, 1600, 24}},
                              {2.37, -7.25, {3.5, 2, 600, 9.5}},   {0.5, 0.5, {0, 0, 1600, 24}},
                              {-0.85, 1290.31, {0, 0, 1600, 24}}};
  int round = 0;
  for (const ScaledCase& c : cases)
    for (const int alpha : {255, 146}) expectScaledAsBefore(picture, c, alpha, false, false, round++ % 3 == 1, &runs);
  SDL_FreeSurface(picture);
}

// A translucent picture on whole pixels, every alpha over every background, faded or not: each pixel
// blended as SDL's BLEND rounds it (the rows are blended four pixels at a time).
TEST(SoftwareRaster, BlendsPicturesOfEveryAlphaOverEveryBackgroundAsBefore) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 256, 3, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* texels = static_cast<std::uint32_t*>(picture->pixels);
  for (std::uint32_t x = 0; x < 256; ++x) {
    texels[x] = x << 24 | (x * 13 & 255) << 16 | (255 - x) << 8 | (x * 91 & 255);
    texels[256 + x] = (x < 128 ? 0xFF000000u : 0u) | (x * 5 & 255) << 8;  // runs of opaque, then transparent
    texels[512 + x] = (x % 8 < 4 ? 0xFF000000u : 0x7F000000u) | x;        // mixed within four pixels
  }
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 256, 3, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<std::uint32_t*>(target->pixels);
  const auto background = [](std::uint32_t x) {
    return (x * 7 & 255) << 24 | (255 - x) << 16 | x << 8 | (x * 3 & 255);
  };
  for (const int fade : {255, 1, 128, 254})
    for (const int shift : {0, 1, 3}) {  // the rows' starts off the four-pixel grid
      for (std::uint32_t i = 0; i < 3 * 256; ++i) px[i] = background((i + std::uint32_t(shift)) & 255);
      const double w = 256 - shift;
      const Point q[4] = {{double(shift), 0}, {256, 0}, {256, 3}, {double(shift), 3}};
      raster::drawQuad(target, picture, {0, 0, w, 3}, q, fade, false, false);
      for (std::uint32_t i = 0; i < 3 * 256; ++i) {
        const std::uint32_t x = i & 255, row = i >> 8, under = background((i + std::uint32_t(shift)) & 255);
        if (int(x) < shift) {
          ASSERT_EQ(px[i], under);
          continue;
        }
        const std::uint32_t s = texels[row * 256 + x - std::uint32_t(shift)];
        const std::uint32_t a = fade == 255 ? s >> 24 : before::div255((s >> 24) * std::uint32_t(fade));
        ASSERT_EQ(px[i], before::blend(under, s, a)) << "fade " << fade << ", row " << row << ", x " << x;
      }
    }
  SDL_FreeSurface(target);
  SDL_FreeSurface(picture);
}

// The texels a drawing blends, kept over its whole reach and then blended one texel a pixel with the
// drawing's fade: the very pixels the drawing makes, scaled, turned, in perspective, on sub-pixels,
// smoothed or not, opaque or not, clipped or not, reaching past the target's edges or not; and, moved
// by whole pixels, the very pixels of the drawing moved so.
TEST(SoftwareRaster, KeptTexelsBlendedLaterMakeTheDrawingsPixelsWhereverItSlidesByWholePixels) {
  SDL_Surface* picture = patternedPicture();
  std::mt19937 random(2714);
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_int_distribution<int> slide(-60, 60);
  for (int round = 0; round < 300; ++round) {
    const Rectangle src = randomPart(random, unit);
    const double angle = round % 3 == 0 ? 0 : unit(random) * 2 * std::numbers::pi, scale = 0.3 + unit(random) * 2.5;
    const double c = std::cos(angle) * scale, s = std::sin(angle) * scale;
    const double x = unit(random) * 90 - 20, y = unit(random) * 70 - 15;
    const auto at = [&](double u, double v) { return Point{x + c * u - s * v, y + s * u + c * v}; };
    Point q[4] = {at(0, 0), at(src.width, 0), at(src.width, src.height), at(0, src.height)};
    if (round % 5 == 4) {  // one side nearer, as a turn about the vertical axis is seen
      q[1].y -= 3;
      q[2].y += 3;
    }
    const int alpha = round % 4 == 0 ? 255 : 1 + int(unit(random) * 254);
    const bool smoothing = round % 2 == 0, opaque = round % 7 < 3, clipped = round % 4 == 1;
    // Kept over the drawing's whole reach, a pixel wider on every side, as the renderer keeps them.
    const int kx = int(std::floor(std::min({q[0].x, q[1].x, q[2].x, q[3].x}))) - 1;
    const int ky = int(std::floor(std::min({q[0].y, q[1].y, q[2].y, q[3].y}))) - 1;
    const int kw = int(std::ceil(std::max({q[0].x, q[1].x, q[2].x, q[3].x}))) + 1 - kx;
    const int kh = int(std::ceil(std::max({q[0].y, q[1].y, q[2].y, q[3].y}))) + 1 - ky;
    Surface kept(kw, kh);
    SDL_FillRect(kept.s, nullptr, 0);
    raster::sampleQuad(kept.s, kx, ky, picture, src, q, smoothing, opaque);
    const int dx = round % 3 == 0 ? 0 : slide(random), dy = round % 3 == 0 ? 0 : slide(random) / 2;
    Point moved[4];
    for (int i = 0; i < 4; ++i) moved[i] = {q[i].x + dx, q[i].y + dy};
    Surface drawn, blended;
    prepare(drawn, blended, clipped);
    raster::drawQuad(drawn.s, picture, src, moved, alpha, smoothing, opaque);
    const double left = kx + dx, top = ky + dy;
    const Point whole[4] = {{left, top}, {left + kw, top}, {left + kw, top + kh}, {left, top + kh}};
    raster::drawQuad(blended.s, kept.s, {0, 0, double(kw), double(kh)}, whole, alpha, false, false);
    ASSERT_EQ(blended.pixels(), drawn.pixels()) << "round " << round << ", moved " << dx << ", " << dy;
  }
  SDL_FreeSurface(picture);
}

// Mended: a picture on whole pixels just past the clip (its box, a pixel wider, still touches the
// area) used to be copied with a negative width; now nothing is drawn.
TEST(SoftwareRaster, APictureOnWholePixelsPastTheClipDrawsNothing) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(picture, nullptr, 0xFFFF0000u);
  for (const bool opaque : {true, false}) {
    Surface target;
    SDL_FillRect(target.s, nullptr, 0xFF000000u);
    const SDL_Rect clip{10, 10, 20, 20};
    SDL_SetClipRect(target.s, &clip);
    const auto before = target.pixels();
    for (const Point at : {Point{31, 12}, Point{12, 31}}) {
      const Point q[4] = {at, {at.x + 8, at.y}, {at.x + 8, at.y + 8}, {at.x, at.y + 8}};
      raster::drawQuad(target.s, picture, {0, 0, 8, 8}, q, 255, false, opaque);
    }
    EXPECT_EQ(target.pixels(), before);
  }
  SDL_FreeSurface(picture);
}
