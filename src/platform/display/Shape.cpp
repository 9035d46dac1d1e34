/*
 * Invalidates the display object whenever its drawing reports a change, and renders by delegating
 * to that drawing.
 */
#include "platform/display/Shape.hpp"

namespace platform::display {

Shape::Shape() {
  _graphics.setChangeListener([this] { invalidate(); });
}

void Shape::renderContent(RenderContext& ctx, const Transform3D& t, double alpha) const {
  _graphics.render(ctx, t, alpha);
}

}  // namespace platform::display
