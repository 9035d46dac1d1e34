#pragma once

#include "platform/display/TextField.hpp"

namespace framework::tools::display {

/** The size a field's text has now: its own format's, else the field's default, else 12. */
double textSize(const platform::display::TextField& field);

/** Gives the field's whole text, and the text it takes later, this size. */
void setTextSize(platform::display::TextField& field, double size);

/**
 * Lowers the field's text size a point at a time while its text is wider than `width`, and never
 * below `minSize`: a text too long for the box stays readable, and the loop always ends.
 */
void shrinkToFit(platform::display::TextField& field, double width, double minSize);

}  // namespace framework::tools::display
