/*
 * Records drawing calls as a list of items, each holding a rectangle and a copy of the current
 * fill and line style, and answers bounds, hit tests and rendering from that list. `changed` has
 * to follow each edit of the list: it drops the cached triangles, works out again whether bitmap
 * fills exist and tells the owner. Rendering uses the cached fills when there is no bitmap fill
 * and goes item by item otherwise. A stroke is the band between the item's outline grown and
 * shrunk by half the line thickness.
 */
#include "platform/display/Graphics.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapData.hpp"
#include "platform/display/RenderContext.hpp"

namespace platform::display {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Three segments for every four units of radius, kept within 6 to 64: radius 40 gives 30, radius 4
// gives 6 and radius 100 gives 64.
int segmentsFor(double radius) { return std::clamp(static_cast<int>(radius * 0.75), 6, 64); }

// Both end points are included, so n steps add n + 1 points.
void arc(std::vector<Point>& out, double cx, double cy, double rx, double ry, double from, double to, int n) {
  for (int i = 0; i <= n; ++i) {
    const double a = from + (to - from) * i / n;
    out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
}

// Lines thinner than 1 count as 1 thick: thickness 0 gives 0.5 and thickness 4 gives 2.
double strokeHalf(double thickness) { return std::max(thickness, 1.0) / 2; }

}  // namespace

void Graphics::changed() {
  _colourFills.reset();
  _bitmapFills = std::any_of(_items.begin(), _items.end(), [](const Item& it) { return it.fill.on && it.fill.bitmap; });
  if (_changed) _changed();
}

void Graphics::clear() {
  _items.clear();
  _fill = {};
  _line = {};
  changed();
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
  _fill = {};
  _fill.on = true;
  _fill.color = color & 0xFFFFFF;
  _fill.alpha = std::clamp(alpha, 0.0, 1.0);
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix& matrix, bool repeat, bool smooth) {
  _fill = {};
  // Tested before the pointer is moved away on the next line; a null bitmap leaves the fill off.
  _fill.on = bitmap != nullptr;
  _fill.bitmap = std::move(bitmap);
  _fill.matrix = matrix;
  _fill.repeat = repeat;
  _fill.smooth = smooth;
}

// Items already recorded keep their own copy of the fill, so only later drawing calls are
// affected.
void Graphics::endFill() { _fill = {}; }

void Graphics::lineStyle(std::optional<double> thickness, std::uint32_t color, double alpha) {
  _line = {};
  // Without a usable thickness the line stays off, as reset above. A negative one becomes 0 below
  // and so draws a hairline.
  if (!thickness || std::isnan(*thickness)) return;
  _line.on = true;
  _line.thickness = std::max(0.0, *thickness);
  _line.color = color & 0xFFFFFF;
  _line.alpha = std::clamp(alpha, 0.0, 1.0);
}

void Graphics::add(Kind kind, Rectangle r, double rx, double ry) {
  // A negative size is turned into the same area with a positive one: x 10 and width -4 become x 6
  // and width 4. The position has to move first, while the width is still negative.
  if (r.width < 0) {
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0) {
    r.y += r.height;
    r.height = -r.height;
  }
  // With neither fill nor line nothing is recorded, so such a shape adds nothing to the bounds and
  // the owner is not notified.
  if (!_fill.on && !_line.on) return;
  _items.push_back({kind, r, rx, ry, _fill, _line});
  changed();
}

void Graphics::drawRect(double x, double y, double w, double h) { add(Kind::Rect, {x, y, w, h}, 0, 0); }

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, std::optional<double> eh) {
  // Radii stop at half the side, so corners cannot overlap: width 20 with an ellipse width of 50
  // gives rx 10. If either radius is 0 the item is stored as a plain rectangle.
  const double rx = std::min(std::abs(ew) / 2, std::abs(w) / 2);
  const double ry = std::min(std::abs(eh.value_or(ew)) / 2, std::abs(h) / 2);
  add(rx > 0 && ry > 0 ? Kind::RoundRect : Kind::Rect, {x, y, w, h}, rx, ry);
}

void Graphics::drawCircle(double x, double y, double r) { add(Kind::Ellipse, {x - r, y - r, 2 * r, 2 * r}, 0, 0); }

void Graphics::drawEllipse(double x, double y, double w, double h) { add(Kind::Ellipse, {x, y, w, h}, 0, 0); }

Rectangle Graphics::bounds() const {
  Rectangle r;
  bool any = false;
  for (const auto& it : _items) {
    Rectangle b = it.rect;
    if (it.line.on) b = b.inflated(strokeHalf(it.line.thickness), strokeHalf(it.line.thickness));
    // The first item replaces the starting rectangle; merging with it would stretch the bounds
    // towards a place where nothing was drawn.
    if (!any) {
      r = b;
      any = true;
      continue;
    }
    const double l = std::min(r.left(), b.left()), t = std::min(r.top(), b.top());
    r = {l, t, std::max(r.right(), b.right()) - l, std::max(r.bottom(), b.bottom()) - t};
  }
  return r;
}

namespace {

bool insideEllipse(double px, double py, double cx, double cy, double rx, double ry) {
  if (rx <= 0 || ry <= 0) return false;
  const double dx = (px - cx) / rx, dy = (py - cy) / ry;
  return dx * dx + dy * dy <= 1;
}

}  // namespace

// `kind` is the numeric value of the private enum: 0 Rect, 1 RoundRect, 2 Ellipse. Reordering the
// enum would break the comparisons here.
static bool insideItem(int kind, const Rectangle& rect, double rx, double ry, Point p, double grow) {
  const Rectangle r = rect.inflated(grow, grow);
  if (r.width <= 0 || r.height <= 0) return false;
  if (kind == 2) return insideEllipse(p.x, p.y, r.x + r.width / 2, r.y + r.height / 2, r.width / 2, r.height / 2);
  if (p.x < r.left() || p.x > r.right() || p.y < r.top() || p.y > r.bottom()) return false;
  if (kind == 0) return true;
  const double ax = std::max(rx + grow, 0.0), ay = std::max(ry + grow, 0.0);
  // Moves the point to the nearest spot in the rectangle spanned by the corner centres. If either
  // coordinate stays put, the point is not in a corner; otherwise the corner ellipse decides. For
  // a 100 x 100 square at the origin with radius 10, (3, 4) gets centre (10, 10) and 0.49 + 0.36 =
  // 0.85, inside; (1, 2) gives 1.45, outside.
  const double cx = p.x < r.left() + ax ? r.left() + ax : (p.x > r.right() - ax ? r.right() - ax : p.x);
  const double cy = p.y < r.top() + ay ? r.top() + ay : (p.y > r.bottom() - ay ? r.bottom() - ay : p.y);
  if (cx == p.x || cy == p.y) return true;
  return insideEllipse(p.x, p.y, cx, cy, ax, ay);
}

bool Graphics::hitTest(Point p) const {
  for (const auto& it : _items) {
    const int kind = static_cast<int>(it.kind);
    if (it.fill.on && insideItem(kind, it.rect, it.rx, it.ry, p, 0)) return true;
    if (it.line.on) {
      const double h = strokeHalf(it.line.thickness);
      // On the stroke means inside the grown outline but not inside the shrunk one. If shrinking
      // leaves no area, the second test is false and the stroke has no hole.
      if (insideItem(kind, it.rect, it.rx, it.ry, p, h) && !insideItem(kind, it.rect, it.rx, it.ry, p, -h)) return true;
    }
  }
  return false;
}

std::vector<Point> Graphics::outline(const Item& it, double grow) {
  const Rectangle r = it.rect.inflated(grow, grow);
  std::vector<Point> pts;
  switch (it.kind) {
    case Kind::Rect:
      pts = {{r.left(), r.top()}, {r.right(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}};
      break;
    case Kind::Ellipse: {
      const double rx = std::max(r.width / 2, 0.0), ry = std::max(r.height / 2, 0.0);
      // The count depends on the item alone, so a stroke's inner and outer outlines pair up.
      const int n = segmentsFor(std::max(it.rect.width, it.rect.height) / 2);
      for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        pts.push_back({r.x + rx + rx * std::cos(a), r.y + ry + ry * std::sin(a)});
      }
      break;
    }
    case Kind::RoundRect: {
      const double rx = std::max(it.rx + grow, 0.0), ry = std::max(it.ry + grow, 0.0);
      // Based on the radii before growing, so both outlines of a stroke get the same number of
      // points. Radius 40 gives 30 / 4 = 7 steps per corner, 32 points in all.
      const int n = std::max(2, segmentsFor(std::max(it.rx, it.ry)) / 4);
      arc(pts, r.right() - rx, r.top() + ry, rx, ry, -kPi / 2, 0, n);
      arc(pts, r.right() - rx, r.bottom() - ry, rx, ry, 0, kPi / 2, n);
      arc(pts, r.left() + rx, r.bottom() - ry, rx, ry, kPi / 2, kPi, n);
      arc(pts, r.left() + rx, r.top() + ry, rx, ry, kPi, 3 * kPi / 2, n);
      break;
    }
  }
  return pts;
}

namespace {

// Splits a polygon into triangles that share its first point, which works because the outlines
// used here are convex. A rectangle gives the triangles 0, 1, 2 and 0, 2, 3.
std::vector<Point> fan(const std::vector<Point>& poly) {
  std::vector<Point> tris;
  if (poly.size() < 3) return tris;
  tris.reserve((poly.size() - 2) * 3);
  for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
    tris.push_back(poly[0]);
    tris.push_back(poly[i]);
    tris.push_back(poly[i + 1]);
  }
  return tris;
}

// Joins point i of one outline to point i of the other, so both must start at the same place and
// run the same way. Each step makes a quad of two triangles, and the modulo closes the band: a
// rectangle gives 4 quads, 24 points.
std::vector<Point> ring(const std::vector<Point>& outer, const std::vector<Point>& inner) {
  std::vector<Point> tris;
  const std::size_t n = std::min(outer.size(), inner.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    tris.insert(tris.end(), {outer[i], outer[j], inner[i], inner[i], outer[j], inner[j]});
  }
  return tris;
}

}  // namespace

const std::vector<ColourFill>& Graphics::colourFills() const {
  if (!_colourFills) {
    auto fills = std::make_shared<std::vector<ColourFill>>();
    for (const auto& it : _items) {
      // Invisible fills are left out here but stay in the item list, where `hitTest` still finds
      // them. The last value is true for a polygon outline and false for ready triangles.
      if (it.fill.on && !it.fill.bitmap && it.fill.alpha > 0)
        fills->push_back({outline(it, 0), it.fill.color, it.fill.alpha, true});
      if (it.line.on && it.line.alpha > 0) {
        const double h = strokeHalf(it.line.thickness);
        fills->push_back({ring(outline(it, h), outline(it, -h)), it.line.color, it.line.alpha, false});
      }
    }
    _colourFills = std::move(fills);
  }
  return *_colourFills;
}

void Graphics::render(RenderContext& ctx, const Transform3D& t, double alpha) const {
  if (!_bitmapFills) {
    ctx.fillShape(colourFills(), t, alpha);
    return;
  }
  for (const auto& it : _items) {
    // A bitmap disposed since the call was recorded is not drawn; the branch for colours rejects
    // it too, and only the item's stroke remains.
    if (it.fill.on && it.fill.bitmap && !it.fill.bitmap->isDisposed()) {
      const BitmapData& bmp = *it.fill.bitmap;
      const Matrix inv = it.fill.matrix.inverted();
      const double bw = bmp.width(), bh = bmp.height();
      const bool axisAligned = it.fill.matrix.b == 0 && it.fill.matrix.c == 0;
      if (it.kind == Kind::Rect && it.fill.repeat && axisAligned && bw > 0 && bh > 0) {
        // Tiles: one quad per repetition of the picture, cut at the rectangle's edges.
        const Matrix& m = it.fill.matrix;
        const double tw = bw * std::abs(m.a), th = bh * std::abs(m.d);
        if (tw < 0.5 || th < 0.5) continue;
        // Start of the last tile at or before the rectangle's edge, in step with the matrix
        // offset: offset 3, tile width 10 and rectangle x 25 give 3 + 2 * 10 = 23.
        const double ox = m.tx + std::floor((it.rect.x - m.tx) / tw) * tw;
        const double oy = m.ty + std::floor((it.rect.y - m.ty) / th) * th;
        for (double ty = oy; ty < it.rect.bottom(); ty += th)
          for (double tx = ox; tx < it.rect.right(); tx += tw) {
            const Rectangle tile = Rectangle{tx, ty, tw, th}.intersection(it.rect);
            if (tile.isEmpty()) continue;
            const Point s0 = inv.apply({tile.left(), tile.top()}), s1 = inv.apply({tile.right(), tile.bottom()});
            // A negative scale swaps the two corners, hence the minimum. The second fmod brings
            // negative positions into the picture: for width 10, -3 becomes 7 and 13 becomes 3.
            const double u0 = std::fmod(std::fmod(std::min(s0.x, s1.x), bw) + bw, bw);
            const double v0 = std::fmod(std::fmod(std::min(s0.y, s1.y), bh) + bh, bh);
            const Rectangle src{u0, v0, std::abs(s1.x - s0.x), std::abs(s1.y - s0.y)};
            ctx.drawImage(bmp, src, tile, t, alpha, it.fill.smooth);
          }
      } else {
        // Shapes or matrices that the tiling above cannot handle are drawn as triangles. Each
        // corner is mapped back into the picture and clamped to its edges, so no coordinate lies
        // outside the bitmap.
        const std::vector<Point> tris = fan(outline(it, 0));
        std::vector<Point> uv;
        uv.reserve(tris.size());
        for (const Point& p : tris) {
          Point s = inv.apply(p);
          s.x = std::clamp(s.x, 0.0, bw);
          s.y = std::clamp(s.y, 0.0, bh);
          uv.push_back(s);
        }
        ctx.drawImageTriangles(bmp, tris, uv, t, alpha, it.fill.smooth);
      }
    } else if (it.fill.on && !it.fill.bitmap && it.fill.alpha > 0) {
      ctx.fillPolygon(outline(it, 0), t, it.fill.color, alpha * it.fill.alpha);
    }
    // Drawn after the item's fill so that the inner half of the stroke lies on top of it.
    if (it.line.on && it.line.alpha > 0) {
      const double h = strokeHalf(it.line.thickness);
      ctx.fillTriangles(ring(outline(it, h), outline(it, -h)), t, it.line.color, alpha * it.line.alpha);
    }
  }
}

}  // namespace platform::display
