/*
 * Hands rendering to the sprite's drawing and invalidates the sprite whenever that drawing reports
 * a change.
 */
#include "platform/display/Sprite.hpp"

namespace platform::display {

Sprite::Sprite() {
  _graphics.setChangeListener([this] { invalidate(); });
}

void Sprite::renderContent(RenderContext& ctx, const Transform3D& t, double alpha) const {
  _graphics.render(ctx, t, alpha);
}

}  // namespace platform::display
