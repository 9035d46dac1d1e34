#pragma once

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Graphics.hpp"

namespace platform::display {

/** A display object that shows vector drawing only; it cannot be a pointer target itself. */
class Shape : public DisplayObject {
 public:
  Shape();
  Graphics& graphics() { return _graphics; }
  const Graphics& graphics() const { return _graphics; }

  Rectangle contentBounds() const override { return _graphics.bounds(); }
  bool hitTestContent(Point p) const override { return _graphics.hitTest(p); }
  void renderContent(RenderContext& ctx, const Transform3D& t, double alpha) const override;

 private:
  Graphics _graphics;
};

}  // namespace platform::display
