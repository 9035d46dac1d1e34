#pragma once

#include "platform/display/BitmapFilter.hpp"

namespace framework::buttons {

/** The filters of a button's looks; an empty slot means the look sets no filter. */
struct ButtonizeFilter {
  platform::display::BitmapFilterPtr rollOver;   ///< hovered, and released over the button
  platform::display::BitmapFilterPtr rollOut;    ///< idle
  platform::display::BitmapFilterPtr mouseDown;  ///< pressed
  platform::display::BitmapFilterPtr mouseUp;    ///< kept for the settings; no look uses it
};

}  // namespace framework::buttons
