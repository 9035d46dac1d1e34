/*
 * Finds the screen areas to redraw by comparing what is drawn in this frame with the last one.
 * update walks the tree through collect, which records a screen box, a hash of the look and the
 * place in drawing order; the differences become areas, which mergeAreas reduces. An object with
 * filters or a bitmap cache is recorded as one picture. If this tracker keeps that picture up to
 * date, its parts are recorded as well, and changes among them are passed on to the picture's
 * render cache.
 */
#include "platform/display/DamageTracker.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

#include "platform/display/BitmapFilter.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/RenderCache.hpp"
#include "platform/display/RenderContext.hpp"

namespace platform::display {

namespace {

// The hash depends on the order of the values. Doubles enter by their bits, so the smallest change
// of a transform gives another key.
struct KeyHash {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void add(std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0x100000001b3ull;
  }
  void add(double v) { add(std::bit_cast<std::uint64_t>(v)); }
};

/** Stands for a watched picture's own drawing among its parts (the picture itself has its serial). */
constexpr std::uint64_t kOwnDrawing = std::uint64_t(1) << 63;
constexpr std::size_t kMaxChangedParts = 256;

// The picture flag changes the key when an object switches between direct drawing and drawing
// through a picture, even if the other values agree.
std::uint64_t keyOf(std::uint64_t version, bool picture, double alpha, const Transform3D& t) {
  KeyHash k;
  k.add(version);
  k.add(std::uint64_t(picture));
  k.add(alpha);
  for (double v : t.m) k.add(v);
  return k.h;
}

}  // namespace

PixelBox PixelBox::united(const PixelBox& o) const {
  // An empty box is left out, as its coordinates would otherwise stretch the union.
  if (o.isEmpty()) return *this;
  if (isEmpty()) return o;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::intersection(const PixelBox& o) const {
  const PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  // Boxes that do not meet would give reversed edges; they become the default box instead.
  return r.isEmpty() ? PixelBox{} : r;
}

std::vector<PixelBox> mergeAreas(std::vector<PixelBox> areas, std::size_t maxAreas) {
  std::erase_if(areas, [](const PixelBox& b) { return b.isEmpty(); });
  // Starts again after each merge, because the grown box may now meet one that was already passed
  // over.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < areas.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < areas.size(); ++j)
        if (areas[i].intersects(areas[j])) {
          areas[i] = areas[i].united(areas[j]);
          areas.erase(areas.begin() + std::ptrdiff_t(j));
          merged = true;
          break;
        }
  }
  while (areas.size() > std::max<std::size_t>(1, maxAreas)) {
    std::size_t bi = 0, bj = 1;
    long long best = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < areas.size(); ++i)
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        // Counts the pixels a union adds beyond its two boxes, and the cheapest pair is joined.
        // Two 10 x 10 boxes side by side with a gap of 10 make 30 x 10, so 300 - 100 - 100 = 100
        // are added.
        const long long added = areas[i].united(areas[j]).area() - areas[i].area() - areas[j].area();
        if (added < best) {
          best = added;
          bi = i;
          bj = j;
        }
      }
    areas[bi] = areas[bi].united(areas[bj]);
    areas.erase(areas.begin() + std::ptrdiff_t(bj));
    // A union may now overlap a third area: merge those too, so areas never overlap (drawn once each).
    areas = mergeAreas(std::move(areas), areas.size());
  }
  return areas;
}

void DamageTracker::record(std::uint64_t serial, const PixelBox& box, std::uint64_t key, bool watched) {
  // Keeps the box twice: clipped for the screen areas, and whole for an enclosing picture, whose
  // parts may lie beyond the screen. The place in order is read before the push, so it starts at
  // 0.
  _now[serial] = {box.intersection(_screen), box, key, _order.size(), _picture, watched};
  _order.push_back(serial);
}

void DamageTracker::collectParts(const DisplayObject& o, const RenderContext& ctx, const Transform3D& t) {
  // Drawn into its picture at its own alpha's place; the picture's entry stands for its place and alpha.
  const std::uint64_t outer = std::exchange(_picture, o.serial());
  _watched[o.serial()] = &o;
  const Rectangle own = o.contentBounds();
  if (own.width > 0 || own.height > 0)
    record(o.serial() | kOwnDrawing, ctx.screenBox(t, own), keyOf(o.lookVersion(), false, 1.0, t));
  if (const auto* container = o.asContainer())
    for (const auto& child : container->children()) collect(*child, ctx, child->localTransform().within(t), 1.0);
  // Restores the enclosing picture, so that with nested pictures the siblings that follow are
  // credited to the right one.
  _picture = outer;
}

void DamageTracker::tellPicture(const Entry& part, const PixelBox& area) {
  if (!part.picture) return;
  // _watched holds this frame's pictures only, so a part whose picture has gone finds nothing
  // here.
  const auto it = _watched.find(part.picture);
  if (it == _watched.end() || !it->second->renderCache()) return;
  auto& effects = it->second->renderCache()->effects;
  // A picture not drawn for a while (off the screen) gathers changes: past a few, it is drawn whole.
  if (effects.changed.size() >= kMaxChangedParts) {
    effects.changed.clear();
    effects.changedUnknown = true;
  }
  if (!effects.changedUnknown) effects.changed.push_back(area);
}

void DamageTracker::tellPictures(std::uint64_t serial, const Entry& now, const Entry* was) {
  if (now.watched && (!was || !was->watched || was->key != now.key || !(was->whole == now.whole))) {
    // Moved, faded or newly watched: where its parts changed before is not known in its new place.
    const auto it = _watched.find(serial);
    if (it != _watched.end() && it->second->renderCache()) it->second->renderCache()->effects.changedUnknown = true;
  }
  if (!was) {
    tellPicture(now, now.whole);
  } else if (was->key != now.key || !(was->whole == now.whole)) {
    // A part that moved or changed dirties both its old place and its new one inside the picture.
    tellPicture(*was, was->whole);
    tellPicture(now, now.whole);
  }
}

void DamageTracker::collect(const DisplayObject& o, const RenderContext& ctx, const Transform3D& t,
                            double parentAlpha) {
  // A hidden or fully faded object is skipped with its whole subtree and leaves no entry, so
  // update finds it gone and redraws where it was.
  if (!o.visible()) return;
  const double alpha = parentAlpha * o.alpha();
  if (alpha <= 0) return;
  if (o.cacheAsBitmap() || !o.filters().empty()) {
    const PixelBox box = ctx.screenBox(t, ctx.pictureArea(o, t));
    PixelBox at;
    // A picture this tracker's renderer keeps up to date part by part: its parts are watched one by one,
    // so a change inside marks only its own area.
    if (o.renderCache() && o.renderCache()->effects.keeper == this && ctx.blitsPicture(o, t, at)) {
      // Version 0 leaves the content out of the key: this entry changes with place and alpha, and
      // the parts report the rest.
      record(o.serial(), box, keyOf(0, true, alpha, t), true);
      collectParts(o, ctx, t);
      return;
    }
    // Here the content version is in the key, so a change anywhere inside marks the whole box.
    record(o.serial(), box, keyOf(o.contentVersion(), true, alpha, t));
    return;
  }
  const Rectangle own = o.contentBounds();
  if (own.width > 0 || own.height > 0)
    record(o.serial(), ctx.screenBox(t, own), keyOf(o.lookVersion(), false, alpha, t));
  if (const auto* container = o.asContainer())
    for (const auto& child : container->children()) collect(*child, ctx, child->localTransform().within(t), alpha);
}

std::vector<PixelBox> DamageTracker::update(const DisplayObject& root, const RenderContext& ctx, const PixelBox& screen,
                                            bool full) {
  _now.clear();
  _order.clear();
  _watched.clear();
  _picture = 0;
  full = full || _fresh || !(screen == _screen);
  // Remembers whether the frames get compared, since full can still turn true below when the areas
  // grow too large.
  const bool diffed = !full;
  // Must be set before collect, because record clips to it.
  _screen = screen;
  double alpha = 1;
  bool shown = true;
  // The walk starts at root, so the visibility and alpha of its ancestors are gathered here: two
  // at 0.5 give 0.25.
  for (const DisplayObject* p = root.parent(); p; p = p->parent()) {
    shown = shown && p->visible();
    alpha *= p->alpha();
  }
  if (shown) collect(root, ctx, root.concatenatedTransform(), alpha);

  std::vector<PixelBox> areas;
  if (!full) {
    std::size_t latest = 0;
    bool matched = false;
    for (std::uint64_t serial : _order) {
      const Entry& now = _now[serial];
      const auto was = _last.find(serial);
      tellPictures(serial, now, was == _last.end() ? nullptr : &was->second);
      if (was == _last.end()) {
        areas.push_back(now.box);
        continue;
      }
      if (was->second.key != now.key || !(was->second.box == now.box)) {
        areas.push_back(was->second.box);
        areas.push_back(now.box);
      } else if (matched && was->second.order < latest) {
        areas.push_back(now.box);  // drawn after something it was drawn before: their overlap changed
        tellPicture(now, now.whole);
      }
      // Tracks the furthest old place met so far. If A, B, C are now drawn as B, A, C, then B sets
      // it to 1, and A with old place 0 falls behind it and is redrawn; C with 2 does not.
      latest = std::max(latest, was->second.order);
      matched = true;
      // Erasing the matched entries leaves in _last just the objects that are no longer drawn, for
      // the loop below.
      _last.erase(was);
    }
    for (const auto& [serial, gone] : _last) {
      areas.push_back(gone.box);
      tellPicture(gone, gone.whole);
    }
    areas = mergeAreas(std::move(areas), kMaxAreas);
    long long total = 0;
    for (const auto& a : areas) total += a.area();
    // Past this share of the screen a single full redraw replaces the separate areas.
    full = double(total) > kFullShare * double(screen.area());
  }
  if (full) areas = {screen};
  if (!diffed)
    for (const auto& [serial, picture] : _watched)  // not compared with the last frame: changes unknown
      if (picture->renderCache()) picture->renderCache()->effects.changedUnknown = true;
  // Makes this frame the base for the next comparison; the old entries now in _now are cleared
  // when update runs again.
  _last.swap(_now);
  _fresh = false;
  return areas;
}

}  // namespace platform::display
