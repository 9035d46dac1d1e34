#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/BitmapData.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Rectangle.hpp"

namespace platform::display {

/** The picture an object with filters or a bitmap cache was last drawn into. */
struct DisplayObject::RenderCache {
  std::shared_ptr<BitmapData> picture;
  Rectangle placement;       ///< where the picture goes, in the object's own space
  std::uint64_t version = 0; ///< the object's content version it was drawn at
  double scale = 0;          ///< picture pixels per unit of the object's space
};

}  // namespace platform::display
