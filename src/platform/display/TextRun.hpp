#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/display/TextFormat.hpp"

namespace platform::display {

/** A stretch of a text field's characters in one format. */
struct TextRun {
  std::size_t begin = 0;  ///< byte offsets into the text
  std::size_t end = 0;
  TextFormat format;  ///< fully set
};

/** A text with its runs, as the HTML reader yields it. */
struct StyledText {
  std::string text;
  std::vector<TextRun> runs;
};

}  // namespace platform::display
