#pragma once

#include "platform/display/BitmapFilter.hpp"

namespace framework::buttons {

/** The stock filters the look settings choose from; every call builds a new filter. */
class ButtonizeFilterCatalog {
 public:
  ButtonizeFilterCatalog() = delete;

  /** Grey: red, green and blue each become their average; alpha unchanged. */
  static platform::display::BitmapFilterPtr FILTER_DISABLE();
  /** A big soft black shadow below the button. */
  static platform::display::BitmapFilterPtr DROP_SHADOW();
  /** `DROP_SHADOW` in white. */
  static platform::display::BitmapFilterPtr OUTER_GLOW();
  /** A faint, tight shadow. */
  static platform::display::BitmapFilterPtr NONE();
};

}  // namespace framework::buttons
