#pragma once

#include <memory>

#include "platform/display/BitmapData.hpp"

namespace framework::tools::display {

/** A picture cut to a box: its pixels and the one scale for both axes that makes it the box's size. */
struct CoveringPicture {
  std::shared_ptr<platform::display::BitmapData> data;
  double scale = 1;
};

/**
 * The middle part of `source` that, scaled by the larger of box width / width and box height /
 * height, covers the box exactly: the picture fills the box and never spills over its neighbours.
 * A box or picture without area gives no data.
 */
CoveringPicture coverBox(const platform::display::BitmapData& source, double boxWidth, double boxHeight);

}  // namespace framework::tools::display
