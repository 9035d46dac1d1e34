/*
 * Turns text and its format runs into positioned lines in two passes. The first walks the runs in
 * order, cuts them into words and blanks, and fills each line until a '\n' or, with word wrap,
 * until the next word no longer fits. The second stacks the finished lines and aligns each one in
 * the box. Run offsets are bytes into the text, and text outside the runs is not laid out.
 */
#include "platform/display/TextLayout.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/display/FontLibrary.hpp"

namespace platform::display {

namespace {

double measure(TTF_Font* font, const std::string& s) {
  if (!font || s.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

}  // namespace

TextLayout layOutText(std::string_view text, const std::vector<TextRun>& runs, const TextFormat& emptyFormat,
                      double boxWidth, bool wordWrap) {
  TextLayout lay;
  // Without word wrap the limit is too large to reach, so only '\n' ends a line.
  const double maxWidth = wordWrap ? std::max(1.0, boxWidth - 2 * kTextGutter) : 1e12;
  auto& font = FontLibrary::shared();

  TextLayout::Line line;
  const auto finishLine = [&](const TextFormat& f) {
    TTF_Font* ft = font.font(f.font.value_or("_sans"), int(std::lround(f.size.value_or(12))), f.bold.value_or(false),
                             f.italic.value_or(false));
    if (line.height == 0 && ft) {  // an empty line still has the height of its format
      line.ascent = TTF_FontAscent(ft);
      line.height = TTF_FontAscent(ft) - TTF_FontDescent(ft);
    }
    lay.lines.push_back(std::move(line));
    // The moved-from line has to be reset before the next one starts to fill.
    line = {};
  };
  const auto addPiece = [&](const std::string& s, TTF_Font* ft, const TextFormat& f, double w) {
    // The first piece decides the alignment and leading of the whole line.
    if (line.pieces.empty() && line.text.empty()) {
      line.align = f.align.value_or(TextFormatAlign::Left);
      line.leading = f.leading.value_or(0);
    }
    if (ft) {
      line.ascent = std::max(line.ascent, double(TTF_FontAscent(ft)));
      line.height = std::max(line.height, double(TTF_FontAscent(ft) - TTF_FontDescent(ft)));
    }
    const std::uint32_t color = f.color.value_or(0);
    if (!line.pieces.empty() && line.pieces.back().font == ft && line.pieces.back().color == color) {
      line.pieces.back().text += s;
      // Measured again as a whole, because kerning can make the joined text differ in width from
      // the sum of its parts.
      line.pieces.back().width = measure(ft, line.pieces.back().text);
    } else {
      line.pieces.push_back({s, ft, color, line.width, w});
    }
    line.text += s;
    line.width = line.pieces.back().x + line.pieces.back().width;
  };

  // Gives the final line its height when it has no pieces: `emptyFormat` for empty text, or the
  // last run's format after a closing '\n'.
  TextFormat lastFormat = runs.empty() ? emptyFormat : runs.front().format;
  for (const TextRun& r : runs) {
    const TextFormat& f = r.format;
    lastFormat = f;
    TTF_Font* ft = font.font(f.font.value_or("_sans"), int(std::lround(f.size.value_or(12))), f.bold.value_or(false),
                             f.italic.value_or(false));
    std::size_t i = r.begin;
    while (i < r.end) {
      if (text[i] == '\n') {
        finishLine(f);
        ++i;
        continue;
      }
      // A token: a run of blanks or a word, so lines break between words.
      const bool blank = text[i] == ' ' || text[i] == '\t';
      std::size_t j = i;
      while (j < r.end && text[j] != '\n' && ((text[j] == ' ' || text[j] == '\t') == blank)) ++j;
      std::string token(text.substr(i, j - i));
      // Tabs are measured and drawn as one space, and the trimming below looks only for spaces.
      std::replace(token.begin(), token.end(), '\t', ' ');
      const double w = measure(ft, token);
      if (!blank && !line.text.empty() && line.width + w > maxWidth) {
        // Trailing blanks do not count on a broken line.
        while (!line.pieces.empty() && !line.text.empty() && line.text.back() == ' ') {
          line.text.pop_back();
          auto& p = line.pieces.back();
          if (!p.text.empty() && p.text.back() == ' ') p.text.pop_back();
          p.width = measure(p.font, p.text);
          line.width = p.x + p.width;
        }
        finishLine(f);
      }
      if (!(blank && line.text.empty() && !lay.lines.empty() && wordWrap)) addPiece(token, ft, f, w);
      i = j;
    }
  }
  // Runs even when there is no text, so the result has at least one line, which callers rely on.
  finishLine(lastFormat);

  double y = kTextGutter;
  const double inner = std::max(0.0, boxWidth - 2 * kTextGutter);
  for (std::size_t k = 0; k < lay.lines.size(); ++k) {
    auto& l = lay.lines[k];
    l.y = y;
    y += l.height + l.leading;
    lay.textWidth = std::max(lay.textWidth, l.width);
    // Leading counts between lines but not after the last: two lines of height 14 with leading 3
    // give 31.
    lay.textHeight += l.height + (k + 1 < lay.lines.size() ? l.leading : 0);
    switch (l.align) {
      case TextFormatAlign::Center: l.x = kTextGutter + (inner - l.width) / 2; break;
      case TextFormatAlign::Right: l.x = kTextGutter + inner - l.width; break;
      default: l.x = kTextGutter;
    }
  }
  if (text.empty()) lay.textHeight = 0;
  return lay;
}

}  // namespace platform::display
