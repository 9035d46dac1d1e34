#pragma once

#include <string_view>

#include "platform/display/TextField.hpp"
#include "platform/display/TextFormat.hpp"

namespace games::videopoker::view::text {

/**
 * Shrinking a name until it fits its cell, one point at a time. Fitting never goes below `MIN_SIZE`:
 * a cell narrower than any text keeps the name at that size (the cell cuts it) instead of looping on.
 */
struct TextFit {
  static constexpr double MIN_SIZE = 8;

  /**
   * The size, from `start` down to `MIN_SIZE`, at which `text` in `format` fits `width` on one line,
   * measured in a scratch field that sizes itself to its text.
   */
  static double sizeForWidth(std::string_view text, const platform::display::TextFormat& format, double start,
                             double width);

  /** Lowers the field's size one point at a time while it shows more than one line; the size reached. */
  static double toOneLine(platform::display::TextField& field);
};

}  // namespace games::videopoker::view::text
