/*
 * Walks a display tree and turns each visible object into triangles for SDL or, when a software
 * surface is known, into direct writes on that surface. A plain object draws its own content and
 * then its children; one with filters or a bitmap cache is drawn by a nested context into a
 * picture, which is then placed like an image. Pictures, colour fills, resampled texels, runs and
 * textures are kept between frames, checked against versions and placements, and aged by the frame
 * counter that endFrame advances. SDL may hold geometry back, so the code tracks whether any is
 * queued and flushes it before a clip change, before images or kept layers are written to the
 * surface, and at the end of the frame.
 */
#include "platform/display/RenderContext.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapData.hpp"
#include "platform/display/BitmapFilter.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/PictureRuns.hpp"
#include "platform/display/PixelOps.hpp"
#include "platform/display/RenderCache.hpp"
#include "platform/display/ResampledPictures.hpp"
#include "platform/display/SharedPictures.hpp"
#include "platform/display/SoftwareRaster.hpp"

namespace platform::display {

namespace {

constexpr std::uint64_t kTextureIdleFrames = 600;
constexpr int kMaxPicture = 4096;
/** Larger fills (8 MB of layer) are filled each time rather than kept. */
constexpr long long kMaxLayerPixels = 1LL << 21;

SDL_Color colorOf(std::uint32_t rgb, double alpha) {
  // Rounds to the nearest step, so 0.5 gives 128 and anything under about 0.002 gives 0, which the
  // fills take as nothing to draw.
  const auto a = static_cast<Uint8>(std::clamp(std::lround(alpha * 255), 0L, 255L));
  return {Uint8((rgb >> 16) & 255), Uint8((rgb >> 8) & 255), Uint8(rgb & 255), a};
}

/** Picture pixels per local unit: the larger scale of the transform, in steps of a quarter octave. */
double pictureScale(const Transform3D& t) {
  // The lengths of the transform's first two columns are the scales along the object's x and y
  // axes. Rounding the logarithm to quarters lets a slowly zooming object keep its picture for a
  // while: 1.05 has log2 0.07, times 4 is 0.28, which rounds to 0 and gives exactly 1; 1.1 gives
  // 0.55, rounds to 1 and yields about 1.19.
  const double sx = std::sqrt(t.m[0] * t.m[0] + t.m[4] * t.m[4] + t.m[8] * t.m[8]);
  const double sy = std::sqrt(t.m[1] * t.m[1] + t.m[5] * t.m[5] + t.m[9] * t.m[9]);
  const double s = std::clamp(std::max(sx, sy), 1.0 / 16, 4.0);
  return std::exp2(std::round(std::log2(s) * 4) / 4);
}

BitmapFilter::Margin marginOf(const DisplayObject& object) {
  // Margins add up because the filters run one after another, each on the previous one's result,
  // so a later one needs room around what an earlier one has spread.
  BitmapFilter::Margin margin;
  for (const auto& f : object.filters()) {
    const auto m = f->margin();
    margin.left += m.left;
    margin.top += m.top;
    margin.right += m.right;
    margin.bottom += m.bottom;
  }
  return margin;
}

DisplayObject::RenderCache& cacheOf(const DisplayObject& object) {
  // The cache is made on first use. Drawing takes objects as const, and the cache is not part of
  // what they show, hence the cast.
  if (!object.renderCache())
    const_cast<DisplayObject&>(object).setRenderCache(std::make_unique<DisplayObject::RenderCache>());
  return *object.renderCache();
}

/**
 * The whole pixel where texel 0 of a picture drawn one texel a pixel without smoothing lands when its
 * edge is at `origin`: the first pixel whose centre is past the edge. False where the centre lies so
 * close to a texel's edge that the sampling's rounding may pick either.
 */
bool nearestShift(double origin, int& out) {
  // Written as a negated comparison so that NaN is refused as well as values too large.
  if (!(std::abs(origin) < double(1 << 24))) return false;
  const double first = std::ceil(origin - 0.5);
  // An edge at 10.3 gives pixel 10, whose centre lies 0.2 past it; an edge at 10.6 gives 11. At
  // 10.5004 the centre of pixel 11 is 0.9996 past the edge, almost a whole texel on, so the answer
  // is refused.
  if (first + 0.5 - origin > 1 - 1.0 / 1024) return false;
  out = int(first);
  return true;
}

bool wholePixels(double delta, int& out) {
  // NaN fails the first test, since it differs from itself, and infinity fails the second, so the
  // conversion to int stays in range.
  if (delta != std::floor(delta) || std::abs(delta) > double(1 << 24)) return false;
  out = int(delta);
  return true;
}

}  // namespace

bool FillPlacement::sameUpToWholePixels(const FillPlacement& o, int& dx, int& dy) const {
  // The shift leads from the other placement to this one: 13.25 against 10.25 gives 3, while 13.5
  // is refused because the sub-pixel offset changed. The outputs mean something only when the
  // result is true; dx may already be written when dy fails.
  return a == o.a && b == o.b && c == o.c && d == o.d && alpha == o.alpha && look == o.look &&
         wholePixels(tx - o.tx, dx) && wholePixels(ty - o.ty, dy);
}

RenderContext::RenderContext(SDL_Renderer* renderer, const Projection& projection, const Matrix& output,
                             SDL_Surface* softwareTarget)
    : _renderer(renderer), _target(softwareTarget), _projection(projection), _output(output) {}

RenderContext::~RenderContext() {
  // Textures belong to their renderer, so a context has to be destroyed before the renderer it
  // draws with.
  for (auto& [id, e] : _textures) SDL_DestroyTexture(e.texture);
}

void RenderContext::drawTree(const DisplayObject& root) {
  double alpha = 1;
  // Only the ancestors are gathered here, as drawObject applies the root's own visibility and
  // alpha. One hidden ancestor hides the whole subtree.
  for (const DisplayObject* p = root.parent(); p; p = p->parent()) {
    if (!p->visible()) return;
    alpha *= p->alpha();
  }
  drawObject(root, root.concatenatedTransform(), alpha, true);
}

void RenderContext::drawObject(const DisplayObject& object, const Transform3D& transform, double parentAlpha,
                               bool ownEffects) {
  if (!object.visible()) return;
  // Without its own effects the object is being drawn into its own picture. Its alpha is left out
  // because it is applied when the picture is placed, and skipping the effects branch below keeps
  // the object from making a picture of itself again without end.
  const double alpha = ownEffects ? parentAlpha * object.alpha() : parentAlpha;
  if (alpha <= 0) return;
  if (ownEffects && (object.cacheAsBitmap() || !object.filters().empty())) {
    if (!outsideClip(transform, pictureArea(object, transform))) drawWithEffects(object, transform, alpha);
    return;
  }
  // This test covers the object's own content alone. Children may reach beyond it, so they are
  // visited regardless and tested one by one.
  if (!outsideClip(transform, object.contentBounds())) {
    // Tells fillShape whose render cache the fills belong to; it is cleared afterwards so that
    // fills made outside renderContent are not kept under the wrong object.
    _current = &object;
    object.renderContent(*this, transform, alpha);
    _current = nullptr;
  }
  drawChildren(object, transform, alpha);
}

void RenderContext::drawChildren(const DisplayObject& object, const Transform3D& transform, double alpha) {
  const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object);
  if (!container) return;
  // Children are drawn in list order, so later ones cover earlier ones.
  for (const auto& child : container->children())
    drawObject(*child, child->localTransform().within(transform), alpha, true);
}

bool RenderContext::blitsPicture(const DisplayObject& object, const Transform3D& t, PixelBox& at) const {
  if (!object.cacheAsBitmap() || !object.filters().empty() || !t.isFlat() || t.m[0] != 1 || t.m[5] != 1 ||
      t.m[1] != 0 || t.m[4] != 0 || pictureScale(t) != 1 || _output.a != 1 || _output.d != 1 || _output.b != 0 ||
      _output.c != 0)
    return false;
  const Rectangle bounds = object.localBounds();
  if (bounds.isEmpty()) return false;
  const Point origin = toScreen(t, bounds.x, bounds.y);
  // The same size drawPicture arrives at for scale 1 without filters: bounds 20.4 wide give 21
  // pixels. redrawChangedParts compares this box with the surface, so the two computations must
  // stay in step.
  const int pw = std::min(kMaxPicture, int(std::ceil(bounds.width))),
            ph = std::min(kMaxPicture, int(std::ceil(bounds.height)));
  int x = 0, y = 0;
  if (!nearestShift(origin.x, x) || !nearestShift(origin.y, y)) return false;
  at = {x, y, x + pw, y + ph};
  return true;
}

bool RenderContext::redrawChangedParts(const DisplayObject& object, DisplayObject::RenderCache& kept,
                                       const PixelBox& at) {
  auto& cache = kept.effects;
  SDL_Surface* surface = cache.picture ? cache.picture->surface() : nullptr;
  // The change list holds output pixels, so it can be used only if this same tracker watched the
  // picture since it was made, and the picture still has the same place and size on the output.
  if (!_tracker || cache.keeper != _tracker || cache.changedUnknown || !(cache.at == at) || !surface ||
      surface->w != at.x1 - at.x0 || surface->h != at.y1 - at.y0)
    return false;
  const Rectangle bounds = object.localBounds();
  // The picture's content is laid out from the bounds' corner. If that corner moved by a fraction,
  // the box may round to the same pixels while everything inside is drawn at another offset, so a
  // partial update would not match its surroundings.
  if (!(cache.placement.x == bounds.x && cache.placement.y == bounds.y)) return false;
  // Each changed area is cleared and drawn again alone, as the whole picture would have drawn it there.
  const bool drawn = drawIntoPicture(surface, [&](RenderContext& sub) {
    const Matrix place{1, 0, 0, 1, -bounds.x, -bounds.y};
    for (const PixelBox& changed : mergeAreas(cache.changed, DamageTracker::kMaxAreas)) {
      const PixelBox area = changed.intersection(at);
      if (area.isEmpty()) continue;
      // From output pixels to picture pixels: with the picture at 100, a change from 110 to 130
      // becomes 10 to 30.
      const PixelBox inPicture{area.x0 - at.x0, area.y0 - at.y0, area.x1 - at.x0, area.y1 - at.y0};
      const SDL_Rect r{inPicture.x0, inPicture.y0, inPicture.x1 - inPicture.x0, inPicture.y1 - inPicture.y0};
      // The old pixels must go first, as translucent content blended over them would grow denser
      // with each update.
      SDL_FillRect(surface, &r, 0);
      sub.setClip(&inPicture);
      sub.drawObject(object, Transform3D::fromMatrix(place), 1.0, false);
      // Lifting the clip also flushes what SDL still holds, so the area is complete before its
      // pixels are processed. It also frees the surface's own clip, which would otherwise cut the
      // next area's clearing.
      sub.setClip(nullptr);
      pixelops::straightenArea(surface, r.x, r.y, r.w, r.h);
    }
  });
  // Here nothing has been drawn, and the change list is still in place; the caller then makes the
  // whole picture anew.
  if (!drawn) return false;
  cache.picture->touch();
  cache.version = object.contentVersion();
  cache.changed.clear();
  return true;
}

void RenderContext::drawWithEffects(const DisplayObject& object, const Transform3D& transform, double alpha) {
  const double scale = pictureScale(transform);
  // With keeping switched off the picture lives for this call alone and the object's cache is not
  // touched.
  if (!_keepPictures) {
    Rectangle placement;
    if (const auto fresh = drawPicture(object, scale, placement))
      placePicture(*fresh, placement, scale, transform, alpha);
    return;
  }
  auto& cache = cacheOf(object).effects;
  // A null picture counts as drawn too, so an object with empty bounds is not tried again until
  // its content or scale changes.
  if (cache.drawn && cache.version == object.contentVersion() && cache.scale == scale) {
    cache.changed.clear();  // nothing to bring up to date: the usual frame, which needs no bounds
    if (cache.picture) placePicture(*cache.picture, cache.placement, scale, transform, alpha);
    return;
  }
  PixelBox at;
  const bool blitted = blitsPicture(object, transform, at);
  if (blitted && cache.drawn && cache.scale == scale && redrawChangedParts(object, cacheOf(object), at)) {
    // up to date where its parts changed
  } else {
    // Resetting everything also forgets the change list and the unknown mark, which described the
    // old picture. From here on the tracker's reports apply to the new one.
    cache = {};
    cache.at = blitted ? at : PixelBox{};
    cache.keeper = _tracker;
    cache.drawn = true;
    cache.version = object.contentVersion();
    cache.scale = scale;
    cache.picture = drawPicture(object, scale, cache.placement);
  }
  if (cache.picture) placePicture(*cache.picture, cache.placement, scale, transform, alpha);
}

void RenderContext::placePicture(const BitmapData& picture, const Rectangle& placement, double scale,
                                 const Transform3D& transform, double alpha) {
  // At scale 1 without turn a texel is exactly a pixel, so smoothing is turned off: it would only
  // blur the picture when it lies at a fraction of a pixel.
  const bool exact = scale == 1 && transform.isFlat() && transform.m[0] == 1 && transform.m[5] == 1 &&
                     transform.m[1] == 0 && transform.m[4] == 0;
  drawImage(picture, picture.rect(), placement, transform, alpha, !exact);
}

// A context drawing into an object's picture, with this frame's settings and shelf; false when the
// picture has no surface or no renderer can be made for it.
bool RenderContext::drawIntoPicture(SDL_Surface* surface, const std::function<void(RenderContext&)>& draw) {
  SDL_Renderer* soft = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!soft) return false;
  {
    // The inner block destroys the nested context, and with it its textures, before the renderer
    // they were made with. The projection is centred on the picture with the output's focal
    // length.
    RenderContext sub(soft, {surface->w / 2.0, surface->h / 2.0, _projection.focalLength}, {}, surface);
    sub.setKeepFills(_keepFills);
    sub.setKeepPictures(_keepPictures);
    // Kept fills compare frame numbers across drawings. A nested context lives for one picture, so
    // with a counter starting at 0 its fills would always seem to be drawn in the same frame and
    // would not get a layer.
    sub._frame = _frame;
    sub._inPicture = true;
    // Passing on the shelf rather than this context makes pictures nested at any depth use the
    // outermost one, where shared pictures and runs outlive the nested context.
    sub._shelf = _shelf;
    draw(sub);
    // Flushes the remaining geometry into the surface, which the caller reads right after.
    sub.endFrame();
  }
  SDL_DestroyRenderer(soft);
  return true;
}

std::shared_ptr<BitmapData> RenderContext::drawPicture(const DisplayObject& object, double scale,
                                                       Rectangle& placement) {
  const Rectangle bounds = object.localBounds();
  const BitmapFilter::Margin margin = marginOf(object);
  // Margins are in picture pixels and are not scaled: a width of 50.2 at scale 1 with margins of 4
  // and 4 gives 51 + 8 = 59. A picture ends at kMaxPicture pixels a side; what lies beyond is not
  // in it.
  const int pw = std::min(kMaxPicture, int(std::ceil(bounds.width * scale)) + margin.left + margin.right);
  const int ph = std::min(kMaxPicture, int(std::ceil(bounds.height * scale)) + margin.top + margin.bottom);
  if (bounds.isEmpty() || pw <= 0 || ph <= 0) return nullptr;
  auto picture = std::make_shared<BitmapData>(pw, ph, true, 0);
  SDL_Surface* surface = picture->surface();
  // Puts the top-left corner of the bounds at the margins' width from the picture's edge, leaving
  // room for the filters on the left and top.
  const Matrix place{scale, 0, 0, scale, margin.left - bounds.x * scale, margin.top - bounds.y * scale};
  drawIntoPicture(surface,
                  [&](RenderContext& sub) { sub.drawObject(object, Transform3D::fromMatrix(place), 1.0, false); });
  BitmapFilter::Pixels px = pixelops::read(surface);
  // The filters' order matters, since each changes the pixels the next one gets.
  for (const auto& f : object.filters()) f->apply(px);
  pixelops::writeStraight(px, surface);
  picture->touch();
  // Converts back to the object's units. With bounds at 10, width 50, scale 2 and margins of 6,
  // the picture is 112 pixels wide and is placed at 7 with width 56.
  placement = {bounds.x - margin.left / scale, bounds.y - margin.top / scale, pw / scale, ph / scale};
  return picture;
}

Rectangle RenderContext::pictureArea(const DisplayObject& object, const Transform3D& t) const {
  // As drawWithEffects places it: the bounds, the filters' margins and the rounding up of the picture.
  const double scale = pictureScale(t);
  const Rectangle b = object.localBounds();
  if (b.isEmpty()) return {};
  const BitmapFilter::Margin m = marginOf(object);
  // The extra pixel stands in for rounding up, so the area may be slightly too large but does not
  // cut the picture: 50.2 is drawn 51 wide and reckoned as 51.2 here.
  return {b.x - m.left / scale, b.y - m.top / scale, b.width + (m.left + m.right + 1) / scale,
          b.height + (m.top + m.bottom + 1) / scale};
}

PixelBox RenderContext::screenBox(const Transform3D& t, const Rectangle& local) const {
  // Only a rectangle without any extent is empty; a line of zero height still gets a box.
  if (local.width <= 0 && local.height <= 0) return {};
  double l = 1e300, tp = 1e300, r = -1e300, b = -1e300;
  for (const Point c : {Point{local.left(), local.top()}, Point{local.right(), local.top()},
                        Point{local.right(), local.bottom()}, Point{local.left(), local.bottom()}}) {
    const Point s = toScreen(t, c.x, c.y);
    // A corner that projects to no finite place could cover anything, so the box is made huge and
    // the object is not skipped. The limit of 2^28 leaves room in an int for widths and the border
    // pixel.
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) return {-(1 << 28), -(1 << 28), 1 << 28, 1 << 28};
    l = std::min(l, s.x);
    tp = std::min(tp, s.y);
    r = std::max(r, s.x);
    b = std::max(b, s.y);
  }
  const auto to = [](double v) { return int(std::clamp(v, -double(1 << 28), double(1 << 28))); };
  // Corners from 10.3 to 19.6 give 9 to 21: rounded outwards, then a pixel more for smoothing at
  // the edges.
  return {to(std::floor(l)) - 1, to(std::floor(tp)) - 1, to(std::ceil(r)) + 1, to(std::ceil(b)) + 1};
}

bool RenderContext::outsideClip(const Transform3D& t, const Rectangle& local) const {
  return _clipped && !screenBox(t, local).intersects(_clip);
}

void RenderContext::setClip(const PixelBox* clip) {
  if (_queued) SDL_RenderFlush(_renderer);  // what is queued was meant for the previous area
  _queued = false;
  _clipped = clip != nullptr;
  if (clip) _clip = *clip;
  const SDL_Rect r = clip ? SDL_Rect{clip->x0, clip->y0, clip->x1 - clip->x0, clip->y1 - clip->y0} : SDL_Rect{};
  SDL_RenderSetClipRect(_renderer, clip ? &r : nullptr);
  // Direct writes to the surface bypass the renderer and its clip, so the area is set on the
  // surface as well.
  if (_target) SDL_SetClipRect(_target, clip ? &r : nullptr);
}

Point RenderContext::toScreen(const Transform3D& t, double x, double y) const {
  // Points at depth 0 skip the projection, so flat objects do not depend on its centre or focal
  // length. The output map comes last in either case.
  const Point3D p = t.apply(x, y);
  return _output.apply(p.z == 0 ? Point{p.x, p.y} : _projection.project(p));
}

SDL_Texture* RenderContext::textureFor(const BitmapData& image, bool smoothing) {
  SDL_Surface* surface = image.surface();
  if (!surface || surface->w == 0 || surface->h == 0) return nullptr;
  auto& e = _textures[image.id()];
  // An SDL texture has a fixed size, so a picture whose surface changed size needs a new one.
  if (e.texture && (e.width != surface->w || e.height != surface->h)) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  if (!e.texture) {
    e.texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
    if (!e.texture) {
      // The lookup above already created the entry; removing it leaves no entry without a texture
      // behind.
      _textures.erase(image.id());
      return nullptr;
    }
    e.width = surface->w;
    e.height = surface->h;
    e.version = 0;
    SDL_SetTextureBlendMode(e.texture, image.transparent() ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    e.smoothing = !smoothing;  // forces the scale mode below
  }
  // Pixels are uploaded only when the picture's version moved on, so an unchanged picture costs no
  // copy per frame.
  if (e.version != image.version()) {
    SDL_UpdateTexture(e.texture, nullptr, surface->pixels, surface->pitch);
    e.version = image.version();
  }
  if (e.smoothing != smoothing) {
    SDL_SetTextureScaleMode(e.texture, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    e.smoothing = smoothing;
  }
  e.lastUsed = _frame;
  return e.texture;
}

void RenderContext::fillTriangles(const std::vector<Point>& points, const Transform3D& t, std::uint32_t rgb,
                                  double alpha) {
  if (points.size() < 3) return;
  const SDL_Color c = colorOf(rgb, alpha);
  if (c.a == 0) return;
  if (_target) {
    std::vector<Point> screen;
    screen.reserve(points.size());
    for (const Point& p : points) screen.push_back(toScreen(t, p.x, p.y));
    raster::fillTriangles(_target, screen.data(), screen.size(), rgb, c.a);
    return;
  }
  std::vector<SDL_Vertex> v;
  v.reserve(points.size());
  for (const Point& p : points) {
    const Point s = toScreen(t, p.x, p.y);
    v.push_back({{float(s.x), float(s.y)}, c, {0, 0}});
  }
  // Untextured geometry takes the renderer's draw blend mode, which starts as NONE: translucent fills
  // would replace what lies under them instead of blending as pictures and the headless rasterizer do.
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  // Rounds down to whole triangles: 8 points draw 6.
  SDL_RenderGeometry(_renderer, nullptr, v.data(), int(v.size() / 3 * 3), nullptr, 0);
  _queued = true;
}

void RenderContext::fillShape(const std::vector<ColourFill>& fills, const Transform3D& t, double alpha) {
  if (fills.empty()) return;
  // Layers can stand in only for flat transforms, where a move by whole pixels leaves the pixels'
  // values alone. When no layer can be used, nothing has been drawn yet and the fills below do all
  // the work.
  if (_target && _keepFills && _current && t.isFlat() && drawKeptFills(*_current, fills, t, alpha)) return;
  for (const auto& f : fills) {
    if (f.convex)
      fillPolygon(f.points, t, f.rgb, alpha * f.alpha);
    else
      fillTriangles(f.points, t, f.rgb, alpha * f.alpha);
  }
}

bool RenderContext::drawKeptFills(const DisplayObject& owner, const std::vector<ColourFill>& fills,
                                  const Transform3D& t, double alpha) {
  const Matrix m = t.toMatrix().concat(_output);
  const FillPlacement now{m.a, m.b, m.c, m.d, m.tx, m.ty, alpha, owner.lookVersion()};
  auto& cache = cacheOf(owner);
  auto& kept = cache.fills;
  int dx = 0, dy = 0;
  // An object at rest first drawn in frame 10 is filled straight; in frame 11 its placement
  // matches the one seen, so the layers are built; from frame 12 they are just blended. A later
  // move by 3 whole pixels keeps them, with dx 3, while a move by 3.5 drops them.
  if (kept.layers.empty() || !now.sameUpToWholePixels(kept.built, dx, dy)) {
    // Fills that move or change every frame are filled straight: a layer pays off from the second frame.
    const bool steady = kept.seenOnce && kept.seenFrame != _frame && now.sameUpToWholePixels(kept.seen, dx, dy);
    // Keeps the first frame at this placement, so an object drawn twice within one frame does not
    // pass for a steady one.
    if (!kept.seenOnce || !now.sameUpToWholePixels(kept.seen, dx, dy)) kept.seenFrame = _frame;
    kept.seen = now;
    kept.seenOnce = true;
    kept.layers.clear();
    // A drawing that could not be layered is not tried again until its version changes, which
    // spares the failed attempt in each frame.
    if (!steady || kept.unusableLook == now.look) return false;
    if (!fillLayer(cache, fills, t, alpha)) {
      kept.unusableLook = now.look;
      return false;
    }
    // The layers were just built at the present placement, but the steadiness check left the shift
    // since the last drawing in these variables.
    dx = dy = 0;
  }
  kept.seen = now;
  ++_keptFillsDrawn;
  // Layers are written straight to the surface, so geometry queued earlier has to land there first
  // or it would cover them.
  flushQueued();
  for (const auto& layer : kept.layers) raster::drawRuns(_target, layer, dx, dy);
  return true;
}

bool RenderContext::fillLayer(DisplayObject::RenderCache& cache, const std::vector<ColourFill>& fills,
                              const Transform3D& t, double alpha) {
  // The very points the fill would get, moved by whole pixels only, so the layer holds its very pixels.
  std::vector<std::vector<Point>> screen(fills.size());
  double l = 1e300, tp = 1e300, r = -1e300, b = -1e300;
  for (std::size_t i = 0; i < fills.size(); ++i) {
    screen[i].reserve(fills[i].points.size());
    for (const Point& p : fills[i].points) {
      const Point s = toScreen(t, p.x, p.y);
      if (!std::isfinite(s.x) || !std::isfinite(s.y)) return false;
      l = std::min(l, s.x);
      tp = std::min(tp, s.y);
      r = std::max(r, s.x);
      b = std::max(b, s.y);
      screen[i].push_back(s);
    }
  }
  // The box is still inverted when the fills have no points at all. The limit keeps the
  // conversions to int below in range.
  if (l > r || std::max({std::abs(l), std::abs(tp), std::abs(r), std::abs(b)}) > double(1 << 24)) return false;
  const int x0 = int(std::floor(l)), y0 = int(std::floor(tp));
  const int w = int(std::ceil(r)) - x0 + 1, h = int(std::ceil(b)) - y0 + 1;
  // Multiplied as long long because the two sides together could overflow an int. A box of 2048 by
  // 1024 just fits.
  if ((long long)w * h > kMaxLayerPixels) return false;
  // Fills are recorded into a picture of their box, which is then kept as runs.
  std::vector<raster::Runs> layers;
  std::shared_ptr<BitmapData> open;
  const auto close = [&] {
    if (open) layers.push_back(raster::runsOf(open->surface(), x0, y0));
    open.reset();
  };
  for (std::size_t i = 0; i < fills.size(); ++i) {
    const SDL_Color c = colorOf(fills[i].rgb, alpha * fills[i].alpha);
    if (c.a == 0 || fills[i].points.size() < 3) continue;
    // Moved once, outside the attempts, since a second attempt would otherwise shift the points
    // again.
    for (Point& p : screen[i]) p = {p.x - x0, p.y - y0};
    // The first attempt may clash with what the open layer holds; the layer is then closed and the
    // fill goes alone into a fresh one. A clash there means that no new layer can help, and the
    // whole attempt is given up with the cache untouched.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!open) open = std::make_shared<BitmapData>(w, h, true, 0);
      if (!open->surface()) return false;
      const auto recorded =
          raster::record(open->surface(), screen[i].data(), screen[i].size(), fills[i].convex, fills[i].rgb, c.a);
      if (recorded == raster::Recorded::spoilt || (recorded == raster::Recorded::clash && attempt == 1)) return false;
      if (recorded == raster::Recorded::yes) break;
      close();  // clashes with the open layer: the fill starts the next one
    }
  }
  close();
  std::erase_if(layers, [](const raster::Runs& layer) { return layer.rows() == 0; });
  if (layers.empty()) return false;
  cache.fills.layers = std::move(layers);
  // The caller has stored the present placement as the one seen before calling, so this records
  // what the layers were filled for.
  cache.fills.built = cache.fills.seen;
  return true;
}

void RenderContext::flushQueued() {
  if (_queued) SDL_RenderFlush(_renderer);  // keep the drawing order
  _queued = false;
}

void RenderContext::fillPolygon(const std::vector<Point>& corners, const Transform3D& t, std::uint32_t rgb,
                                double alpha) {
  if (corners.size() < 3) return;
  if (!_target) {
    std::vector<Point> fan;
    fan.reserve((corners.size() - 2) * 3);
    // Corners 0, 1, 2, 3 become the triangles 0 1 2 and 0 2 3, which cover the area only because
    // the polygon is convex.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
      fan.insert(fan.end(), {corners[0], corners[i], corners[i + 1]});
    fillTriangles(fan, t, rgb, alpha);
    return;
  }
  const SDL_Color c = colorOf(rgb, alpha);
  if (c.a == 0) return;
  std::vector<Point> screen;
  screen.reserve(corners.size());
  for (const Point& p : corners) screen.push_back(toScreen(t, p.x, p.y));
  raster::fillConvex(_target, screen.data(), screen.size(), rgb, c.a);
}

void RenderContext::drawImage(const BitmapData& image, const Rectangle& src, const Rectangle& dst, const Transform3D& t,
                              double alpha, bool smoothing) {
  if (_target) {
    flushQueued();
    const Point q[4] = {toScreen(t, dst.left(), dst.top()), toScreen(t, dst.right(), dst.top()),
                        toScreen(t, dst.right(), dst.bottom()), toScreen(t, dst.left(), dst.bottom())};
    const int fade = int(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    // Texels kept of this very drawing come first; otherwise the picture is sampled now, with its
    // runs where they apply.
    if (!drawKeptSamples(image, src, q, fade, smoothing))
      raster::drawQuad(_target, image.surface(), src, q, fade, smoothing, !image.transparent(),
                       runsFor(image, src, q, smoothing));
    return;
  }
  SDL_Texture* tex = textureFor(image, smoothing);
  if (!tex) return;
  const SDL_Color c = colorOf(0xFFFFFF, alpha);
  if (c.a == 0) return;
  const float iw = float(image.width()), ih = float(image.height());
  // SDL wants texture coordinates as fractions of the texture: pixels 32 to 64 of a picture 128
  // wide become 0.25 to 0.5.
  const float u0 = float(src.left()) / iw, v0 = float(src.top()) / ih;
  const float u1 = float(src.right()) / iw, v1 = float(src.bottom()) / ih;
  const Point p0 = toScreen(t, dst.left(), dst.top()), p1 = toScreen(t, dst.right(), dst.top());
  const Point p2 = toScreen(t, dst.right(), dst.bottom()), p3 = toScreen(t, dst.left(), dst.bottom());
  const SDL_Vertex v[4] = {{{float(p0.x), float(p0.y)}, c, {u0, v0}},
                           {{float(p1.x), float(p1.y)}, c, {u1, v0}},
                           {{float(p2.x), float(p2.y)}, c, {u1, v1}},
                           {{float(p3.x), float(p3.y)}, c, {u0, v1}}};
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(_renderer, tex, v, 4, indices, 6);
  _queued = true;
}

bool RenderContext::drawKeptSamples(const BitmapData& image, const Rectangle& src, const Point q[4], int fade,
                                    bool smoothing) {
  // Pictures drawn one texel a whole pixel are copied as they are: nothing to keep. Pictures of filters
  // and caches are drawn into once, so their drawings are not kept either.
  if (!_keepPictures || _inPicture || fade <= 0 || src.isEmpty() || raster::copiesStraight(src, q)) return false;
  SDL_Surface* pixels = image.surface();
  if (!pixels) return false;
  if (!_resampled) _resampled = std::make_unique<ResampledPictures>();
  // The key holds the picture's version and all four corners, so a new version or the slightest
  // move misses. The fade is not in it, so a picture that fades in place can go on using its
  // texels.
  const auto kept =
      _resampled->find({image.id(), image.version(), src, {q[0], q[1], q[2], q[3]}, smoothing, !image.transparent()},
                       *pixels, _frame);
  if (!kept.texels) return false;
  const Rectangle whole = kept.texels->rect();
  // Kept texels are already output pixels, so they go to a whole pixel position at their own size,
  // without smoothing; only the fade is still applied.
  const Point at[4] = {{double(kept.x), double(kept.y)},
                       {kept.x + whole.width, double(kept.y)},
                       {kept.x + whole.width, kept.y + whole.height},
                       {double(kept.x), kept.y + whole.height}};
  raster::drawQuad(_target, kept.texels->surface(), whole, at, fade, false, false);
  ++_keptSamplesDrawn;
  return true;
}

const raster::Runs* RenderContext::runsFor(const BitmapData& image, const Rectangle& src, const Point q[4],
                                           bool smoothing) {
  const bool scaled = q[1].x > q[0].x && q[1].x - q[0].x != src.width;
  SDL_Surface* pixels = image.surface();
  if (!_keepPictures || smoothing || !image.transparent() || !raster::unturned(q) || !scaled || !pixels) return nullptr;
  // Runs are stored with the outermost context and aged by its frames, because a nested context is
  // gone once its picture is done.
  RenderContext& shelf = *_shelf;
  if (!shelf._runs) shelf._runs = std::make_unique<PictureRuns>();
  return shelf._runs->find(image.id(), image.version(), *pixels, shelf._frame);
}

std::shared_ptr<BitmapData> RenderContext::sharedPicture(const std::string& key,
                                                         const std::function<std::shared_ptr<BitmapData>()>& draw) {
  if (!_keepPictures) return draw();
  RenderContext& shelf = *_shelf;
  if (!shelf._shared) shelf._shared = std::make_unique<SharedPictures>();
  return shelf._shared->find(key, draw, shelf._frame);
}

void RenderContext::drawImageTriangles(const BitmapData& image, const std::vector<Point>& points,
                                       const std::vector<Point>& uv, const Transform3D& t, double alpha,
                                       bool smoothing) {
  // Each point needs its own texture coordinate, so lists of different length draw nothing.
  if (points.size() < 3 || uv.size() != points.size()) return;
  SDL_Texture* tex = textureFor(image, smoothing);
  if (!tex) return;
  const SDL_Color c = colorOf(0xFFFFFF, alpha);
  const float iw = float(image.width()), ih = float(image.height());
  std::vector<SDL_Vertex> v;
  v.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point s = toScreen(t, points[i].x, points[i].y);
    v.push_back({{float(s.x), float(s.y)}, c, {float(uv[i].x) / iw, float(uv[i].y) / ih}});
  }
  // This goes through SDL even when the target is a software surface, so it can leave geometry
  // queued there that later direct drawing has to flush.
  SDL_RenderGeometry(_renderer, tex, v.data(), int(v.size() / 3 * 3), nullptr, 0);
  _queued = true;
}

void RenderContext::endFrame() {
  if (_queued) SDL_RenderFlush(_renderer);
  _queued = false;
  ++_frame;
  if (_resampled) _resampled->endFrame(_frame);
  if (_shared) _shared->endFrame(_frame);
  if (_runs) _runs->endFrame(_frame);
  // Idle textures are looked for in one frame of 60. One last used in frame 5 is 595 frames old at
  // 600 and stays, then is dropped at 660.
  if (_frame % 60 != 0) return;
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (_frame - it->second.lastUsed > kTextureIdleFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::display
