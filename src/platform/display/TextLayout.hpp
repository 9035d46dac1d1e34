#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/TextRun.hpp"

typedef struct _TTF_Font TTF_Font;

namespace platform::display {

/** The space between a text field's box and its text, on every side. */
inline constexpr double kTextGutter = 2;

/** A text broken into lines and measured, placed inside a box. */
struct TextLayout {
  struct Piece {
    std::string text;
    TTF_Font* font = nullptr;
    std::uint32_t color = 0;
    double x = 0;  // within the line
    double width = 0;
  };
  struct Line {
    std::vector<Piece> pieces;
    std::string text;
    double width = 0;
    double ascent = 0;
    double height = 0;
    double leading = 0;
    double x = 0;  // in the box
    double y = 0;
    TextFormatAlign align = TextFormatAlign::Left;
  };
  std::vector<Line> lines;
  double textWidth = 0;
  double textHeight = 0;
};

/**
 * Lays `text` out in a box `boxWidth` wide. With `wordWrap` lines break between words within the box;
 * line breaks in the text always start a new line. There is always at least one line: an empty text has
 * one line in `emptyFormat`.
 */
TextLayout layOutText(std::string_view text, const std::vector<TextRun>& runs, const TextFormat& emptyFormat,
                      double boxWidth, bool wordWrap);

}  // namespace platform::display
