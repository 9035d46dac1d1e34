/*
 * Fits a caption by trial: one shared loop sets the text, measures the field and lowers the size,
 * while the three public methods only supply the overflow test.
 */
#include "framework/buttons/LabelFit.hpp"

#include <algorithm>
#include <cmath>

namespace framework::buttons {

using platform::display::TextFormat;

namespace {

/** Sets the text one point smaller at a time while it overflows, down to the floor. */
template <typename Overflows>
void shrinkToFit(platform::display::TextField& field, std::string_view text, Overflows overflows) {
  field.setText(text);
  const auto drawn = field.defaultTextFormat().size;
  // With no default size there is nothing to count down from, so the text stays as set.
  if (!drawn) return;
  // Drawn at 20 points the floor is 12; drawn at 12 it is 9, since 7 lies under MIN_SIZE.
  const double floor = std::max(LabelFit::MIN_SIZE, std::round(*drawn * LabelFit::FLOOR_RATIO));
  double size = *drawn;
  // The next size is checked before it is applied; a text still too wide at the floor stays that
  // way.
  while (overflows(field) && size - 1 >= floor) {
    size -= 1;
    TextFormat smaller;
    smaller.size = size;
    field.setTextFormat(smaller);
  }
}

}  // namespace

void LabelFit::setText(platform::display::TextField& field, std::string_view text) {
  shrinkToFit(field, text, [](const auto& f) { return f.textWidth() > f.width() - GUTTER; });
}

void LabelFit::setTextWithin(platform::display::TextField& field, std::string_view text, double width) {
  shrinkToFit(field, text, [width](const auto& f) { return f.width() > width; });
}

void LabelFit::setWrappedText(platform::display::TextField& field, std::string_view text) {
  shrinkToFit(field, text, [](const auto& f) { return f.textHeight() > f.height() - GUTTER; });
}

}  // namespace framework::buttons
