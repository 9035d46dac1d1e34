#pragma once

#include <string_view>

#include "platform/display/TextField.hpp"

namespace framework::buttons {

/**
 * Puts a caption into a label field so that it fits the field's box: a text wider than the box is
 * set one point smaller at a time, down to a floor of FLOOR_RATIO of the drawn size (and never below
 * MIN_SIZE), so a translated caption stays inside its button and stays readable.
 */
class LabelFit {
 public:
  static constexpr double FLOOR_RATIO = 0.6;
  static constexpr double MIN_SIZE = 9;
  /** Room the field keeps free beside the text (its gutters). */
  static constexpr double GUTTER = 4;

  static void setText(platform::display::TextField& field, std::string_view text);
  /** The same for a field whose box follows its text: the text is made smaller until the box is `width` wide at most. */
  static void setTextWithin(platform::display::TextField& field, std::string_view text, double width);
  /** The same for a field that wraps its text: the text is made smaller until its lines fit the box's height. */
  static void setWrappedText(platform::display::TextField& field, std::string_view text);
};

}  // namespace framework::buttons
