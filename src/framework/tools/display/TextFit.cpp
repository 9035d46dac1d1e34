/*
 * Reads, sets and lowers a text field's size; shrinking measures the text again after every step.
 */
#include "framework/tools/display/TextFit.hpp"

#include <algorithm>

namespace framework::tools::display {

double textSize(const platform::display::TextField& field) {
  return field.getTextFormat().size.value_or(field.defaultTextFormat().size.value_or(12));
}

void setTextSize(platform::display::TextField& field, double size) {
  platform::display::TextFormat format;
  format.size = size;
  field.setTextFormat(format);
  // Merging changes the size alone and keeps the default format's other settings.
  field.setDefaultTextFormat(field.defaultTextFormat().mergedWith(format));
}

void shrinkToFit(platform::display::TextField& field, double width, double minSize) {
  double size = textSize(field);
  while (field.textWidth() > width && size > minSize) {
    // The last step may be shorter than a point: from 12.5 with a minimum of 12 it lands on 12.
    size = std::max(minSize, size - 1);
    setTextSize(field, size);
  }
}

}  // namespace framework::tools::display
