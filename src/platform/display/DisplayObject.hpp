#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/EventDispatcher.hpp"
#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/Transform3D.hpp"

namespace platform::display {

class BitmapFilter;
struct ChildState;
class DisplayObjectContainer;
class RenderContext;
class Stage;

/**
 * A node of the display tree.
 *
 * Ownership: display objects are always made with `std::make_shared`; a container holds its children by
 * `shared_ptr`, a child knows its parent by a plain pointer that the parent clears when it lets the child
 * go (or dies). `removeChild` hands the child back, so the caller decides whether it lives on; dropping
 * the last reference destroys it. While an event is dispatched, every object on its path is kept alive,
 * so a listener may remove or drop the very object it listens to. Tweens and other late callers should
 * hold a `weak_ptr`.
 *
 * Coordinates: the origin of an object's own space is its registration point; position, scale and
 * rotations apply about it. `z` and `rotationY` put the object in the stage's 3D space, drawn with the
 * stage's perspective projection.
 */
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  ~DisplayObject() override;

  const std::string& name() const { return _name; }
  void setName(std::string name) { _name = std::move(name); }
  /** The container holding this object, or null. */
  DisplayObjectContainer* parent() const { return _parent; }
  /** The stage this object is displayed on, or null when it is not on a stage. */
  Stage* stage() const;

  double x() const { return _x; }
  double y() const { return _y; }
  double z() const { return _z; }
  double scaleX() const { return _scaleX; }
  double scaleY() const { return _scaleY; }
  /** Degrees, clockwise in the plane of the screen. */
  double rotation() const { return _rotation; }
  /** Degrees about the vertical axis through the origin. */
  double rotationY() const { return _rotationY; }
  double alpha() const { return _alpha; }
  bool visible() const { return _visible; }
  void setX(double v);
  void setY(double v);
  void setZ(double v);
  void setScaleX(double v);
  void setScaleY(double v);
  void setRotation(double deg);
  void setRotationY(double deg);
  void setAlpha(double v);
  void setVisible(bool v);
  void setPosition(double x, double y) {
    setX(x);
    setY(y);
  }
  void setScale(double s) {
    setScaleX(s);
    setScaleY(s);
  }

  /** Width of the bounds in the parent's space. Setting it changes scaleX to reach that width. */
  virtual double width() const;
  virtual void setWidth(double w);
  virtual double height() const;
  virtual void setHeight(double h);

  /**
   * The bounds of this object and its descendants (visible or not) in the space of `targetSpace`;
   * null means the stage's space.
   */
  Rectangle getBounds(const DisplayObject* targetSpace) const;
  /** The bounds of the object's own content and its children in its own space. */
  Rectangle localBounds() const;
  Point localToGlobal(Point local) const;
  Point globalToLocal(Point global) const;
  /** The pointer's position in this object's space. */
  double mouseX() const;
  double mouseY() const;
  /**
   * Whether the stage point lies on this object: on its bounds, or with `shapeFlag` on the drawn content
   * itself (shapes, bitmaps, text boxes) of it and its descendants.
   */
  bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

  /** Filters applied to a picture of the object when drawn; setting them redraws. */
  const std::vector<std::shared_ptr<BitmapFilter>>& filters() const { return _filters; }
  void setFilters(std::vector<std::shared_ptr<BitmapFilter>> filters);
  void clearFilters() { setFilters({}); }
  /** Draws the object once into a picture and reuses it until its content changes. */
  bool cacheAsBitmap() const { return _cacheAsBitmap; }
  void setCacheAsBitmap(bool on);

  /** Whether the pointer can hit this object (meaningful for interactive objects: sprites, clips, text fields). */
  bool mouseEnabled() const { return _mouseEnabled; }
  void setMouseEnabled(bool on) { _mouseEnabled = on; }

  /** This object as a container, or null; cheaper than a cast on paths run every frame. */
  virtual DisplayObjectContainer* asContainer() { return nullptr; }
  virtual const DisplayObjectContainer* asContainer() const { return nullptr; }

  /** Sprites, clips, text fields and the stage can be targets of pointer events; shapes and bitmaps cannot. */
  virtual bool isInteractive() const { return false; }

  /** The transform from this object's space to its parent's. */
  Transform3D localTransform() const;
  /** The transform from this object's space to the stage's 3D space (before projection). */
  Transform3D concatenatedTransform() const;
  /** The projection that draws this object: its stage's, or a default one for a detached tree. */
  Projection projection() const;

  // --- Used by the renderer and the hit tests. ---
  /** Bounds of the object's own drawing (without children) in its own space. */
  virtual Rectangle contentBounds() const { return {}; }
  /** Whether a point of the own space lies on the object's own drawing. */
  virtual bool hitTestContent(Point) const { return false; }
  /** Draws the object's own content (not its children) with the given transform and alpha. */
  virtual void renderContent(RenderContext&, const Transform3D&, double) const {}
  /** Grows whenever the object or anything below it changes how it looks. */
  std::uint64_t contentVersion() const { return _contentVersion; }
  /** Grows whenever the object's own drawing changes (not its placement, not its children). */
  std::uint64_t lookVersion() const { return _lookVersion; }
  /** Unique among the display objects of the process; never reused, unlike an address. */
  std::uint64_t serial() const { return _serial; }

  /** Picture cache of the renderer (filters, cacheAsBitmap); opaque to everyone else. */
  struct RenderCache;
  RenderCache* renderCache() const { return _renderCache.get(); }
  void setRenderCache(std::unique_ptr<RenderCache> cache);

  /** The object's look changed: it, its ancestors and the stage are marked for redrawing. */
  void invalidate();

 protected:
  /** The object moved within its parent: its parent's look changed, not its own picture. */
  void invalidatePlacement();
  /** Something below this object changed (a child added, removed or moved), not its own drawing. */
  void invalidateTree();
  EventDispatcher* bubbleParent() const override;
  std::shared_ptr<const void> retain() const override;
  /** An enter-frame listener on a displayed object asks its stage for frames. */
  void onListenerAdded(const std::string& type) override;
  /** Called on the root of a tree when something in it changed; the stage asks for a frame to draw it. */
  virtual void onTreeChanged() {}
  /** Moves the object sideways without counting as a move by code (text fields sizing themselves). */
  void shiftX(double dx) {
    _x += dx;
    invalidatePlacement();
  }
  /** The object was put on or taken off a stage (after/before the event). */
  virtual void onStageChanged(Stage*) {}

 private:
  friend class DisplayObjectContainer;
  friend class MovieClip;
  /** Placement written by the parent clip's timeline; does not count as a move by code. */
  void applyTimelineState(const ChildState& state);
  bool placedByCode() const { return _placedByCode; }

  std::string _name;
  DisplayObjectContainer* _parent = nullptr;
  double _x = 0, _y = 0, _z = 0;
  double _scaleX = 1, _scaleY = 1;
  double _rotation = 0, _rotationY = 0;
  double _alpha = 1;
  bool _visible = true;
  bool _mouseEnabled = true;
  bool _cacheAsBitmap = false;
  /** Set once code moves the object: the parent's timeline then leaves its placement alone. */
  bool _placedByCode = false;
  std::vector<std::shared_ptr<BitmapFilter>> _filters;
  std::uint64_t _contentVersion = 1;
  std::uint64_t _lookVersion = 1;
  std::uint64_t _serial;
  std::unique_ptr<RenderCache> _renderCache;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace platform::display
