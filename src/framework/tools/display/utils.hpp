#pragma once

#include <string>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/TextField.hpp"

namespace framework::tools::display {

/** The helpers of `framework::tools::utils` that work on the display tree; all static. */
class utils {
 public:
  utils() = delete;

  /** A debugging text listing each filter on the field with its type and properties, XML-like. */
  static std::string getFiltersFromTextField(const platform::display::TextField& field);

  /**
   * Moves the container's origin to (x, y), measured from the top-left corner of its bounds in its
   * parent, and its children the opposite way, so that the content stays where it was.
   */
  static void setRegPoint(platform::display::DisplayObjectContainer& container, double x, double y);
};

}  // namespace framework::tools::display
