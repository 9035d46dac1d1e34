/*
 * Builds each stock filter from fixed numbers on every call, so buttons never share a filter
 * object through this class.
 */
#include "framework/buttons/ButtonizeFilterCatalog.hpp"

#include <memory>

#include "platform/display/ColorMatrixFilter.hpp"
#include "platform/display/DropShadowFilter.hpp"

namespace framework::buttons {

using platform::display::ColorMatrixFilter;
using platform::display::DropShadowFilter;

platform::display::BitmapFilterPtr ButtonizeFilterCatalog::FILTER_DISABLE() {
  constexpr double third = 1.0 / 3.0;
  // Each row makes one new channel from the old red, green, blue and alpha plus an offset. Red 90,
  // green 30, blue 60 gives 60 in all three, and the last row keeps alpha.
  return std::make_shared<ColorMatrixFilter>(ColorMatrixFilter::Matrix{third, third, third, 0, 0,  //
                                                                       third, third, third, 0, 0,  //
                                                                       third, third, third, 0, 0,  //
                                                                       0,     0,     0,     1, 0});
}

platform::display::BitmapFilterPtr ButtonizeFilterCatalog::DROP_SHADOW() {
  return std::make_shared<DropShadowFilter>(4, 79, 0x000000, 1, 20, 20, 1, 3, false, false);
}

platform::display::BitmapFilterPtr ButtonizeFilterCatalog::OUTER_GLOW() {
  return std::make_shared<DropShadowFilter>(4, 79, 0xFFFFFF, 1, 20, 20, 1, 3, false, false);
}

platform::display::BitmapFilterPtr ButtonizeFilterCatalog::NONE() {
  // This is still a real filter, not a null pointer, so a look given it does set a filter, unlike
  // an empty ButtonizeFilter slot.
  return std::make_shared<DropShadowFilter>(1, 45, 0x000000, 0.6, 3, 3, 0.7, 1, false, false);
}

}  // namespace framework::buttons
