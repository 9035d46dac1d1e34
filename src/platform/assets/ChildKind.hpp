#pragma once

#include <string>
#include <type_traits>

#include "platform/display/Bitmap.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace platform::assets {

/** What a named child of a symbol is, as code expects it. */
enum class ChildKind {
  Any,  ///< any display object
  Shape,
  Text,  ///< a text field
  Bitmap,
  Sprite,  ///< a sprite or a clip (a clip is a sprite with a timeline)
  Clip,
  Container,  ///< anything with children
};

/** The kind as an error text gives it: "a text field", "a clip", ... */
std::string describeKind(ChildKind kind);
/** Whether a child of kind `actual` can serve where `expected` is asked for. */
bool kindFits(ChildKind actual, ChildKind expected);
/** The most precise kind of a display object. */
ChildKind kindOf(const display::DisplayObject& object);

/** The kind a child must have to be bound as T. */
template <typename T>
constexpr ChildKind kindFor() {
  if constexpr (std::is_base_of_v<display::MovieClip, T>)
    return ChildKind::Clip;
  else if constexpr (std::is_base_of_v<display::Sprite, T>)
    return ChildKind::Sprite;
  else if constexpr (std::is_base_of_v<display::DisplayObjectContainer, T>)
    return ChildKind::Container;
  else if constexpr (std::is_base_of_v<display::TextField, T>)
    return ChildKind::Text;
  else if constexpr (std::is_base_of_v<display::Bitmap, T>)
    return ChildKind::Bitmap;
  else if constexpr (std::is_base_of_v<display::Shape, T>)
    return ChildKind::Shape;
  else
    return ChildKind::Any;
}

}  // namespace platform::assets
