/*
 * Sorts display objects into child kinds, decides which kind may stand in for another and words a
 * kind for error texts, so that binding a child can compare what was drawn with what the code
 * asked for.
 */
#include "platform/assets/ChildKind.hpp"

namespace platform::assets {

std::string describeKind(ChildKind kind) {
  switch (kind) {
    case ChildKind::Any: return "a display object";
    case ChildKind::Shape: return "a shape";
    case ChildKind::Text: return "a text field";
    case ChildKind::Bitmap: return "a bitmap";
    case ChildKind::Sprite: return "a sprite";
    case ChildKind::Clip: return "a clip";
    case ChildKind::Container: return "a container";
  }
  return "a display object";
}

// A clip passes where a sprite or container is expected, but expecting a clip reaches the default,
// which takes nothing but a clip.
bool kindFits(ChildKind actual, ChildKind expected) {
  switch (expected) {
    case ChildKind::Any: return true;
    case ChildKind::Sprite:
    case ChildKind::Container:
      return actual == ChildKind::Sprite || actual == ChildKind::Clip || actual == ChildKind::Container;
    default: return actual == expected;
  }
}

ChildKind kindOf(const display::DisplayObject& object) {
  // The tests run from derived to base: a clip is also a sprite, so testing for a sprite first
  // would hide it.
  if (dynamic_cast<const display::MovieClip*>(&object)) return ChildKind::Clip;
  if (dynamic_cast<const display::Sprite*>(&object)) return ChildKind::Sprite;
  if (dynamic_cast<const display::DisplayObjectContainer*>(&object)) return ChildKind::Container;
  if (dynamic_cast<const display::TextField*>(&object)) return ChildKind::Text;
  if (dynamic_cast<const display::Bitmap*>(&object)) return ChildKind::Bitmap;
  if (dynamic_cast<const display::Shape*>(&object)) return ChildKind::Shape;
  return ChildKind::Any;
}

}  // namespace platform::assets
