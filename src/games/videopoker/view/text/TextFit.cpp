/*
 * Finds a font size that fits by stepping down a point at a time, either in a scratch field
 * against a given width or on the field itself until its text takes one line.
 */
#include "games/videopoker/view/text/TextFit.hpp"

#include <algorithm>

namespace games::videopoker::view::text {

using platform::display::TextField;
using platform::display::TextFieldAutoSize;
using platform::display::TextFormat;

double TextFit::sizeForWidth(std::string_view text, const TextFormat& format, double start, double width) {
  TextField scratch;
  scratch.setAutoSize(TextFieldAutoSize::Left);
  double size = std::max(start, MIN_SIZE);
  TextFormat measured = format;
  measured.size = size;
  scratch.setDefaultTextFormat(measured);
  scratch.setText(text);
  while (scratch.width() > width && size > MIN_SIZE) {
    // The floor also catches fractions: 8.5 steps to 8, not 7.5, and the loop then ends.
    size = std::max(size - 1, MIN_SIZE);
    measured.size = size;
    // The text is already set, so the format is applied to it directly; a new default would reach
    // only later text.
    scratch.setTextFormat(measured);
  }
  return size;
}

double TextFit::toOneLine(TextField& field) {
  TextFormat format = field.getTextFormat();
  double size = format.size.value_or(field.defaultTextFormat().size.value_or(12));
  while (field.numLines() > 1 && size > MIN_SIZE) {
    size = std::max(size - 1, MIN_SIZE);
    // Only the size is set, so the text keeps its colour and font.
    TextFormat smaller;
    smaller.size = size;
    field.setTextFormat(smaller);
  }
  return size;
}

}  // namespace games::videopoker::view::text
