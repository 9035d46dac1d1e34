/*
 * Composes shapes, surfaces and per-pixel effects into an array of float colours with straight
 * alpha, then converts it to bytes for SDL. The shape methods describe themselves as a bounding
 * box and a point test; fill turns these into a coverage per pixel and hands it to blend. Both
 * draw methods end in blend too, so clipping and alpha arithmetic stay in one place, while shade
 * writes its result straight into the pixel. The order of calls is the stacking order, as later
 * paint lies over earlier paint.
 */
#include "Canvas.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::assetgen {

namespace {

// Samples per axis, so coverage moves in steps of 1/16: a shape holding 5 of a pixel's points is
// blended at 0.3125.
constexpr int kSamples = 4;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Clamps before rounding, because a shader may return a channel outside 0 to 1 and the cast would
// wrap it. 0.5 becomes 127.5 and rounds to 128.
Uint8 toByte(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

// Moves the point to the nearest spot of the rectangle spanned by the four corner centres and
// compares the distance with the radius. In a 100 x 100 box with radius 10, (1, 1) is measured
// from (10, 10): 81 + 81 > 100, so it is outside. The radius must not exceed half of either side,
// since std::clamp needs its lower bound at or below its upper one.
bool insideRoundedRect(float px, float py, float x, float y, float w, float h, float radius) {
  if (px < x || py < y || px > x + w || py > y + h) return false;
  const float cx = std::clamp(px, x + radius, x + w - radius);
  const float cy = std::clamp(py, y + radius, y + h - radius);
  const float dx = px - cx;
  const float dy = py - cy;
  return dx * dx + dy * dy <= radius * radius;
}

// Pixels lie row by row, (x, y) at y * width + x; the indexing in the other methods relies on it.
Canvas::Canvas(int width, int height, Color background)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width * height), background) {}

void Canvas::blend(int x, int y, Color color, float coverage) {
  // Points off the canvas are dropped, so callers may place shapes and pictures partly outside it.
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  const float a = clamp01(color.a * coverage);
  if (a <= 0.0f) return;
  Color& dst = _pixels[static_cast<std::size_t>(y * _width + x)];
  const float outA = a + dst.a * (1.0f - a);
  if (outA <= 0.0f) return;
  // Source-over for straight alpha: the division undoes the weighting by alpha. On a clear pixel
  // dst.a is 0 and the source colour comes out unchanged, so smooth edges take no black from the
  // background.
  auto channel = [&](float src, float d) { return (src * a + d * dst.a * (1.0f - a)) / outA; };
  // The lambda still reads the old dst.a here, because the new colour is complete before it is
  // assigned.
  dst = {channel(color.r, dst.r), channel(color.g, dst.g), channel(color.b, dst.b), outA};
}

void Canvas::fill(float x0, float y0, float x1, float y1, Color color,
                  const std::function<bool(float, float)>& inside) {
  // Clips the box to the canvas; a box wholly outside gives an empty range and paints nothing.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
  const int ix1 = std::min(_width - 1, static_cast<int>(std::ceil(x1)));
  const int iy1 = std::min(_height - 1, static_cast<int>(std::ceil(y1)));
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      // Whole pixels are visited, so `inside` must itself reject points beyond the box: with x0 =
      // 2.5, pixel 2 is also sampled at 2.125 and 2.375.
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          hits += inside(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples) ? 1 : 0;
      // Blends once with the total coverage; blending per sample would build up a translucent
      // colour wrongly.
      if (hits) blend(x, y, color, static_cast<float>(hits) / (kSamples * kSamples));
    }
}

void Canvas::shade(const std::function<Color(float, float, Color)>& shader) {
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) {
      Color& px = _pixels[static_cast<std::size_t>(y * _width + x)];
      // Replaces the pixel, alpha included, so a shader that should keep the shape must return the
      // alpha it was given.
      px = shader(x + 0.5f, y + 0.5f, px);
    }
}

void Canvas::fillRect(float x, float y, float w, float h, Color color) {
  // The right and bottom edges are exclusive, so rectangles that share an edge never both claim a
  // sample on it.
  fill(x, y, x + w, y + h, color, [&](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; });
}

void Canvas::fillRoundedRect(float x, float y, float w, float h, float radius, Color color) {
  fill(x, y, x + w, y + h, color, [&](float px, float py) { return insideRoundedRect(px, py, x, y, w, h, radius); });
}

void Canvas::strokeRoundedRect(float x, float y, float w, float h, float radius, float thickness, Color color) {
  const float t = thickness;
  fill(x, y, x + w, y + h, color, [&](float px, float py) {
    // The band grows inwards from the given outline, and the inner radius shrinks with it to keep
    // the width even round the corners. Once the thickness passes half a side, the inner box has a
    // negative size, holds no point, and the shape comes out solid.
    return insideRoundedRect(px, py, x, y, w, h, radius) &&
           !insideRoundedRect(px, py, x + t, y + t, w - 2 * t, h - 2 * t, std::max(0.0f, radius - t));
  });
}

void Canvas::fillCircle(float cx, float cy, float radius, Color color) {
  fill(cx - radius, cy - radius, cx + radius, cy + radius, color,
       [&](float px, float py) { return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius; });
}

void Canvas::strokeCircle(float cx, float cy, float radius, float thickness, Color color) {
  // The band lies inside the radius. Thickness must not exceed the radius, because inner is
  // compared squared and would lose its sign.
  const float inner = radius - thickness;
  fill(cx - radius, cy - radius, cx + radius, cy + radius, color, [&](float px, float py) {
    const float d2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
    return d2 <= radius * radius && d2 >= inner * inner;
  });
}

void Canvas::fillPolygon(const std::vector<SDL_FPoint>& points, Color color) {
  if (points.size() < 3) return;
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (const auto& p : points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  fill(x0, y0, x1, y1, color, [&](float px, float py) {
    bool in = false;  // even-odd rule
    // j trails i and starts at the last point, so the closing edge is tested without repeating the
    // first point.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const auto& a = points[i];
      const auto& b = points[j];
      // An edge counts if it crosses the point's height to the right of it. The strict comparison
      // on both ends counts a shared corner consistently and skips horizontal edges, which would
      // divide by zero. For the edge (0, 0) to (10, 10) and py = 4 the crossing is at x = 4: px =
      // 3 flips `in`, px = 5 does not.
      if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  });
}

void Canvas::line(float x0, float y0, float x1, float y1, float thickness, Color color) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len2 = dx * dx + dy * dy;
  const float half = thickness / 2;
  fill(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half, color,
       [&](float px, float py) {
         // Projects the point onto the segment and clamps to its ends, which makes the ends round.
         // A segment of zero length keeps t at 0 and becomes a dot.
         const float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
         const float ex = x0 + t * dx - px, ey = y0 + t * dy - py;
         return ex * ex + ey * ey <= half * half;
       });
}

void Canvas::draw(SDL_Surface* surface, int x, int y, bool halfTurn, float opacity) {
  if (!surface) return;
  // The converted copy has its bytes in the order r, g, b, a on any machine. It is freed below;
  // the caller keeps its own surface.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return;
  SDL_LockSurface(rgba);
  for (int sy = 0; sy < rgba->h; ++sy) {
    // Steps by pitch, as SDL may pad rows beyond width * 4 bytes.
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + sy * rgba->pitch;
    for (int sx = 0; sx < rgba->w; ++sx) {
      const Uint8* p = row + sx * 4;
      if (p[3] == 0) continue;
      // A half turn mirrors both axes within the same box: at x = 5 and width 10, source column 0
      // lands on 14.
      const int dx = halfTurn ? x + rgba->w - 1 - sx : x + sx;
      const int dy = halfTurn ? y + rgba->h - 1 - sy : y + sy;
      blend(dx, dy, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f}, opacity);
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
}

void Canvas::draw(const Canvas& other, int x, int y, bool halfTurn) {
  for (int sy = 0; sy < other._height; ++sy)
    for (int sx = 0; sx < other._width; ++sx) {
      const Color& c = other._pixels[static_cast<std::size_t>(sy * other._width + sx)];
      const int dx = halfTurn ? x + other._width - 1 - sx : x + sx;
      const int dy = halfTurn ? y + other._height - 1 - sy : y + sy;
      blend(dx, dy, c);
    }
}

SDL_Surface* Canvas::toSurface() const {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  SDL_LockSurface(surface);
  for (int y = 0; y < _height; ++y) {
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < _width; ++x) {
      const Color& c = _pixels[static_cast<std::size_t>(y * _width + x)];
      Uint8* p = row + x * 4;
      p[0] = toByte(c.r), p[1] = toByte(c.g), p[2] = toByte(c.b), p[3] = toByte(c.a);
    }
  }
  SDL_UnlockSurface(surface);
  return surface;
}

bool Canvas::savePng(const std::string& file) const {
  SDL_Surface* surface = toSurface();
  const bool ok = surface && IMG_SavePNG(surface, file.c_str()) == 0;
  // SDL_FreeSurface accepts null, so a failed toSurface needs no branch of its own.
  SDL_FreeSurface(surface);
  return ok;
}

bool Canvas::saveJpg(const std::string& file, int quality) const {
  SDL_Surface* surface = toSurface();
  // JPEG stores no alpha, so transparency does not survive this route.
  const bool ok = surface && IMG_SaveJPG(surface, file.c_str(), quality) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

std::vector<SDL_FPoint> star(float cx, float cy, float r) {
  std::vector<SDL_FPoint> points;
  for (int i = 0; i < 10; ++i) {
    // Starts at -90 degrees, which is up because y grows downwards, and steps by 36; even corners
    // take the outer radius, odd ones the inner.
    const float a = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
    const float radius = i % 2 == 0 ? r : r * 0.45f;
    points.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
  }
  return points;
}

}  // namespace tools::assetgen
