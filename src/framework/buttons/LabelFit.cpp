#include "framework/buttons/LabelFit.hpp"

#include <algorithm>
#include <cmath>

namespace framework::buttons {

using platform::display::TextFormat;

void LabelFit::setText(platform::display::TextField& field, std::string_view text) {
  field.setText(text);
  const auto drawn = field.defaultTextFormat().size;
  if (!drawn) return;
  const double floor = std::max(MIN_SIZE, std::round(*drawn * FLOOR_RATIO));
  double size = *drawn;
  while (field.textWidth() > field.width() - GUTTER && size - 1 >= floor) {
    size -= 1;
    TextFormat smaller;
    smaller.size = size;
    field.setTextFormat(smaller);
  }
}

}  // namespace framework::buttons
