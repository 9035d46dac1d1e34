/*
 * Computes where a display tree node lies and passes its changes up the tree. The setters here
 * store a value and, if it changed, raise the content version of each ancestor, after which the
 * root is told once. Nothing geometric is stored: transforms are chained through the parents on
 * demand, projected to the stage and, when a target object is given, mapped back into its space.
 * Bounds and shape hit tests recurse through the children, carrying the transform gathered so far.
 */
#include "platform/display/DisplayObject.hpp"

#include <atomic>
#include <cmath>
#include <limits>

#include "platform/display/BitmapFilter.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/RenderCache.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Timeline.hpp"

namespace platform::display {

namespace {

/** Maps points of any object (given its transform to stage space) into one target object's space. */
class SpaceMapper {
 public:
  // With a null target only the projection step runs, so mapped points stay in stage space. For a
  // flat target the inverse matrix is worked out once here and reused for each point.
  explicit SpaceMapper(const DisplayObject* target) {
    if (!target) return;
    _hasTarget = true;
    _target = target->concatenatedTransform();
    _projection = target->projection();
    _flat = _target.isFlat();
    if (_flat) _inverse = _target.toMatrix().inverted();
  }
  SpaceMapper(const DisplayObject* target, const Projection& projection) : SpaceMapper(target) {
    _projection = projection;
  }
  void setProjection(const Projection& p) { _projection = p; }
  // Points at z 0 are taken as already on the stage plane and skip the projection. When the point
  // cannot be unprojected onto a tilted target, the result is (0, 0).
  Point map(const Transform3D& t, double x, double y) const {
    const Point3D p = t.apply(x, y);
    const Point s = p.z == 0 ? Point{p.x, p.y} : _projection.project(p);
    if (!_hasTarget) return s;
    if (_flat) return _inverse.apply(s);
    Point local;
    return _projection.unproject(_target, s, local) ? local : Point{};
  }

 private:
  bool _hasTarget = false;
  bool _flat = true;
  Transform3D _target;
  Matrix _inverse;
  Projection _projection;
};

// The edges start inverted at infinity, so the first point sets all four. Points (2, 3) and (10,
// 5) give a rectangle at (2, 3) sized 8 x 2.
struct BoundsAccumulator {
  double l = std::numeric_limits<double>::infinity(), t = l, r = -l, b = -l;
  bool any = false;
  void add(Point p) {
    l = std::min(l, p.x);
    t = std::min(t, p.y);
    r = std::max(r, p.x);
    b = std::max(b, p.y);
    any = true;
  }
  Rectangle rect() const { return any ? Rectangle{l, t, r - l, b - t} : Rectangle{}; }
};

// All four corners are mapped because a rotation can make any of them the outermost: a 10 x 10
// square turned 45 degrees spans about 14.14. Content with just one zero side, such as a straight
// line, still counts.
void collectBounds(const DisplayObject& o, const Transform3D& toStage, const SpaceMapper& mapper,
                   BoundsAccumulator& acc) {
  const Rectangle c = o.contentBounds();
  if (c.width > 0 || c.height > 0) {
    acc.add(mapper.map(toStage, c.left(), c.top()));
    acc.add(mapper.map(toStage, c.right(), c.top()));
    acc.add(mapper.map(toStage, c.right(), c.bottom()));
    acc.add(mapper.map(toStage, c.left(), c.bottom()));
  }
  if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&o))
    for (const auto& child : container->children())
      collectBounds(*child, child->localTransform().within(toStage), mapper, acc);
}

// The stage point is taken back into each object's own space, so the content test needs no
// knowledge of transforms. The search ends at the first hit.
bool hitContent(const DisplayObject& o, const Transform3D& toStage, const Projection& proj, Point s) {
  Point local;
  if (proj.unproject(toStage, s, local) && o.hitTestContent(local)) return true;
  if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&o))
    for (const auto& child : container->children())
      if (hitContent(*child, child->localTransform().within(toStage), proj, s)) return true;
  return false;
}

}  // namespace

namespace {
std::uint64_t nextSerial() {
  // Counting starts at 1, which leaves 0 free to mean "none", as the damage tracker uses it.
  static std::atomic<std::uint64_t> counter{1};
  return counter++;
}
}  // namespace

DisplayObject::DisplayObject() : _serial(nextSerial()) {}
DisplayObject::~DisplayObject() = default;

Stage* DisplayObject::stage() const {
  const DisplayObject* o = this;
  while (o->_parent) o = o->_parent;
  // A detached tree ends at a root that is not a Stage, so the cast gives null.
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

void DisplayObject::invalidate() {
  ++_lookVersion;
  invalidateTree();
}

void DisplayObject::invalidateTree() {
  DisplayObject* root = this;
  for (DisplayObject* o = this; o; o = o->_parent) {
    ++o->_contentVersion;
    root = o;
  }
  root->onTreeChanged();
}

void DisplayObject::onListenerAdded(const std::string& type) {
  if (type != Event::ENTER_FRAME) return;
  if (Stage* s = stage()) s->loop().requestFrame();
}

void DisplayObject::invalidatePlacement() {
  // The object's own content version stays as it is, so a move alone does not outdate a picture of
  // it. Without a parent nothing is marked.
  if (_parent) _parent->invalidateTree();
}

// The flag is set before the comparison, so assigning even the current value takes the placement
// away from the timeline.
#define VP_SETTER(name, field)         \
  void DisplayObject::name(double v) { \
    _placedByCode = true;              \
    if (field == v) return;            \
    field = v;                         \
    invalidatePlacement();             \
  }
VP_SETTER(setX, _x)
VP_SETTER(setY, _y)
VP_SETTER(setZ, _z)
VP_SETTER(setScaleX, _scaleX)
VP_SETTER(setScaleY, _scaleY)
VP_SETTER(setRotation, _rotation)
VP_SETTER(setRotationY, _rotationY)
#undef VP_SETTER

void DisplayObject::setAlpha(double v) {
  _placedByCode = true;
  // Clamping comes before the comparison, so setting 1.5 on an opaque object changes nothing.
  v = std::clamp(v, 0.0, 1.0);
  if (_alpha == v) return;
  _alpha = v;
  invalidatePlacement();
}

void DisplayObject::setVisible(bool v) {
  _placedByCode = true;
  if (_visible == v) return;
  _visible = v;
  invalidatePlacement();
}

// Fields are written directly because the setters would mark the object as placed by code. It also
// means one invalidation for the whole state; z and rotationY keep their values.
void DisplayObject::applyTimelineState(const ChildState& s) {
  _x = s.x;
  _y = s.y;
  _scaleX = s.scaleX;
  _scaleY = s.scaleY;
  _rotation = s.rotation;
  _alpha = s.alpha;
  _visible = s.visible;
  invalidatePlacement();
}

double DisplayObject::width() const { return getBounds(_parent).width; }
double DisplayObject::height() const { return getBounds(_parent).height; }

void DisplayObject::setWidth(double w) {
  // The local bounds leave out the object's own scale, so a content width of 50 set to 100 gives
  // scaleX 2. A zero width cannot be scaled to any size, and the call is ignored.
  const double own = localBounds().width;
  if (own > 0) setScaleX(w / own);
}

void DisplayObject::setHeight(double h) {
  const double own = localBounds().height;
  if (own > 0) setScaleY(h / own);
}

Transform3D DisplayObject::localTransform() const {
  return Transform3D::fromProperties(_x, _y, _z, _scaleX, _scaleY, _rotation, _rotationY);
}

Transform3D DisplayObject::concatenatedTransform() const {
  Transform3D t = localTransform();
  // Parents are applied from the nearest outwards, up to and including the root's own transform.
  for (const DisplayObject* p = _parent; p; p = p->_parent) t = t.within(p->localTransform());
  return t;
}

Projection DisplayObject::projection() const {
  if (const Stage* s = stage()) return s->stageProjection();
  return Projection::forArea(960, 640);
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  SpaceMapper mapper(targetSpace, projection());
  BoundsAccumulator acc;
  const Transform3D t = concatenatedTransform();
  collectBounds(*this, t, mapper, acc);
  // With no content anywhere below, the bounds are the registration point with zero size, so the
  // position is still reported.
  if (!acc.any) {
    const Point o = mapper.map(t, 0, 0);
    return {o.x, o.y, 0, 0};
  }
  return acc.rect();
}

Rectangle DisplayObject::localBounds() const {
  // Measured without any projection, so an object turned edge-on still has its own size.
  SpaceMapper mapper(nullptr, Projection{});
  BoundsAccumulator acc;
  collectBounds(*this, Transform3D{}, mapper, acc);
  return acc.rect();
}

Point DisplayObject::localToGlobal(Point local) const {
  const Point3D p = concatenatedTransform().apply(local.x, local.y);
  return p.z == 0 ? Point{p.x, p.y} : projection().project(p);
}

Point DisplayObject::globalToLocal(Point global) const {
  Point local;
  return projection().unproject(concatenatedTransform(), global, local) ? local : Point{};
}

double DisplayObject::mouseX() const {
  const Stage* s = stage();
  return s ? globalToLocal(s->pointer()).x : 0;
}

double DisplayObject::mouseY() const {
  const Stage* s = stage();
  return s ? globalToLocal(s->pointer()).y : 0;
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
  // The plain test uses the upright box, so an empty corner beside a rotated shape counts as a
  // hit.
  if (!shapeFlag) return getBounds(nullptr).contains(stageX, stageY);
  return hitContent(*this, concatenatedTransform(), projection(), {stageX, stageY});
}

void DisplayObject::setFilters(std::vector<std::shared_ptr<BitmapFilter>> filters) {
  // Nulls go first, so a list of nothing but nulls counts as empty and does not cause a redraw
  // when there were no filters.
  std::erase(filters, nullptr);
  if (filters.empty() && _filters.empty()) return;
  _filters = std::move(filters);
  invalidate();
}

void DisplayObject::setCacheAsBitmap(bool on) {
  if (_cacheAsBitmap == on) return;
  _cacheAsBitmap = on;
  if (!on && _renderCache) _renderCache->effects = {};
  invalidate();
}

void DisplayObject::setRenderCache(std::unique_ptr<RenderCache> cache) { _renderCache = std::move(cache); }

EventDispatcher* DisplayObject::bubbleParent() const { return _parent; }

// Locking the weak pointer gives null for an object no shared_ptr owns, where shared_from_this
// would throw.
std::shared_ptr<const void> DisplayObject::retain() const { return weak_from_this().lock(); }

}  // namespace platform::display
