#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Graphics.hpp"

namespace platform::display {

/**
 * A container with its own vector drawing beneath its children. With `buttonMode` and `useHandCursor`
 * the pointer shows a hand over it. A `hitArea` replaces the sprite's own shape for pointer hits: the
 * sprite is hit where the hit-area object's content is (wherever that object is placed, shown or not).
 */
class Sprite : public DisplayObjectContainer {
 public:
  Sprite();

  Graphics& graphics() { return _graphics; }
  const Graphics& graphics() const { return _graphics; }

  bool buttonMode() const { return _buttonMode; }
  void setButtonMode(bool on) { _buttonMode = on; }
  bool useHandCursor() const { return _useHandCursor; }
  void setUseHandCursor(bool on) { _useHandCursor = on; }

  const DisplayObjectPtr& hitArea() const { return _hitArea; }
  void setHitArea(DisplayObjectPtr area) { _hitArea = std::move(area); }

  Rectangle contentBounds() const override { return _graphics.bounds(); }
  bool hitTestContent(Point p) const override { return _graphics.hitTest(p); }
  void renderContent(RenderContext& ctx, const Transform3D& t, double alpha) const override;

 private:
  Graphics _graphics;
  bool _buttonMode = false;
  bool _useHandCursor = true;
  DisplayObjectPtr _hitArea;
};

}  // namespace platform::display
