/*
 * Keeps a box of styled text as UTF-8 bytes plus runs, each a byte range with its format, and
 * paints it. Setters that affect the layout store their value and call changed(), which drops the
 * cached layout, refits an auto-sized box and asks for a redraw, while those that affect only
 * painting call invalidate() alone. layout() rebuilds the lines on demand, and renderContent()
 * turns them into a picture that it keeps until contentVersion() moves. Callers count characters
 * in code points, which are turned into byte offsets before they meet the runs.
 */
#include "platform/display/TextField.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/display/HtmlText.hpp"
#include "platform/display/KeyboardEvent.hpp"
#include "platform/display/PixelOps.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextLayout.hpp"

namespace platform::display {

namespace {

/** A piece of a line of text as the field's picture shows it: its glyphs' top-left in the picture. */
struct PlacedPiece {
  TTF_Font* font;
  std::uint32_t color;
  int x, y;
  // Borrowed from a piece of the field's layout, so it must not be used once that layout is reset.
  const std::string* text;
};

/** All that decides the pixels of a picture of the pieces. */
std::string pictureKey(int width, int height, const std::vector<PlacedPiece>& pieces) {
  std::string key = "text " + std::to_string(width) + "x" + std::to_string(height);
  for (const auto& p : pieces) {
    char head[96];
    // The byte count before each text marks where it ends, so a text that itself contains '|' or
    // digits cannot make two different lists give the same key.
    std::snprintf(head, sizeof head, "|%p %06x %d %d %zu:", static_cast<const void*>(p.font), p.color, p.x, p.y,
                  p.text->size());
    key += head;
    key += *p.text;
  }
  return key;
}

std::shared_ptr<BitmapData> drawPieces(int width, int height, const std::vector<PlacedPiece>& pieces) {
  auto picture = std::make_shared<BitmapData>(width, height, true, 0);
  SDL_Surface* dst = picture->surface();
  for (const auto& p : pieces) {
    const SDL_Color c{Uint8((p.color >> 16) & 255), Uint8((p.color >> 8) & 255), Uint8(p.color & 255), 255};
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(p.font, p.text->c_str(), c);
    // A piece that cannot be rendered is left out and the rest are still drawn.
    if (!glyphs) continue;
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    SDL_Rect at{p.x, p.y, 0, 0};
    SDL_BlitSurface(glyphs, nullptr, dst, &at);
    SDL_FreeSurface(glyphs);
  }
  pixelops::unpremultiply(dst);  // blending onto transparency left premultiplied pixels
  picture->touch();
  return picture;
}

// Sets every field, so whatever is merged on top of it in resolved() has no unset field left.
const TextFormat& builtInFormat() {
  static const TextFormat f{"_sans", 12.0, 0x000000u, false, false, TextFormatAlign::Left, 0.0};
  return f;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

int countCodePoints(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if (!isContinuation(c)) ++n;
  return n;
}

/** Byte offset of code point `index` (clamped to the end). */
std::size_t byteOffset(std::string_view s, int index) {
  if (index <= 0) return 0;
  int n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!isContinuation(static_cast<unsigned char>(s[i]))) {
      if (n == index) return i;
      ++n;
    }
  }
  return s.size();
}

// --- The HTML subset. ---

}  // namespace

TextField::TextField() { _defaultFormat = builtInFormat(); }

TextField::~TextField() = default;

// Later formats win: the built-in one fills what the default format leaves unset, and `f`
// overrides both.
TextFormat TextField::resolved(const TextFormat& f) const {
  return builtInFormat().mergedWith(_defaultFormat).mergedWith(f);
}

void TextField::setRuns(std::string text, std::vector<TextRun> runs) {
  _text = std::move(text);
  _runs = std::move(runs);
  changed();
}

// The old layout has to go before applyAutoSize() measures, or the box would be fitted to the
// previous text.
void TextField::changed() {
  _layout.reset();
  applyAutoSize();
  invalidate();
}

void TextField::setText(std::string_view text) {
  std::string t(text);
  // Line ends of any kind become one line break.
  std::string clean;
  clean.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    // "a\r\nb\rc" becomes "a\nb\nc": the '\n' of a pair is skipped because the '\r' has already
    // produced the break.
    if (t[i] == '\r') {
      clean += '\n';
      if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else {
      clean += t[i];
    }
  }
  std::vector<TextRun> runs;
  // Empty text has no run at all; other methods take an empty `_runs` to mean the default format.
  if (!clean.empty()) runs.push_back({0, clean.size(), resolved({})});
  setRuns(std::move(clean), std::move(runs));
}

void TextField::appendText(std::string_view text) {
  if (text.empty()) return;
  const std::size_t begin = _text.size();
  _text.append(text);
  // Added text continues the format of the last run, not the default one, which counts only when
  // there are no runs.
  TextFormat f = _runs.empty() ? resolved({}) : _runs.back().format;
  if (!_runs.empty() && _runs.back().end == begin)
    _runs.back().end = _text.size();
  else
    _runs.push_back({begin, _text.size(), f});
  changed();
}

int TextField::length() const { return countCodePoints(_text); }

void TextField::setHtmlText(std::string_view html) {
  StyledText styled = readHtml(html, resolved({}));
  setRuns(std::move(styled.text), std::move(styled.runs));
}

std::string TextField::htmlText() const { return writeHtml(_text, _runs); }

void TextField::setDefaultTextFormat(const TextFormat& format) {
  _defaultFormat = _defaultFormat.mergedWith(format);
  if (_text.empty()) changed();
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
  if (_runs.empty()) return;
  // From here on the range is in bytes, as the runs are.
  const std::size_t b = begin < 0 ? 0 : byteOffset(_text, begin);
  const std::size_t e = end < 0 ? _text.size() : byteOffset(_text, end);
  if (b >= e) return;
  std::vector<TextRun> out;
  // Splits each run that the range cuts, keeping the order: a run 0..10 with b = 3 and e = 6
  // becomes 0..3, 3..6 and 6..10, and only the middle one takes the new format. Neighbours with
  // equal formats are not joined again.
  for (const TextRun& r : _runs) {
    if (r.end <= b || r.begin >= e) {
      out.push_back(r);
      continue;
    }
    if (r.begin < b) out.push_back({r.begin, b, r.format});
    out.push_back({std::max(r.begin, b), std::min(r.end, e), r.format.mergedWith(format)});
    if (r.end > e) out.push_back({e, r.end, r.format});
  }
  _runs = std::move(out);
  changed();
}

TextFormat TextField::getTextFormat(int begin, int end) const {
  if (_runs.empty()) return resolved({});
  const std::size_t b = begin < 0 ? 0 : byteOffset(_text, begin);
  // At least one byte is covered, so an end at or before `begin` still reads the character at
  // `begin`.
  const std::size_t e = end < 0 ? _text.size() : std::max(byteOffset(_text, end), b + 1);
  std::optional<TextFormat> acc;
  for (const TextRun& r : _runs) {
    if (r.end <= b || r.begin >= e) continue;
    if (!acc) {
      acc = r.format;
      continue;
    }
    // The first overlapping run supplies the values, and each later run clears the fields in which
    // it differs.
    if (acc->font != r.format.font) acc->font.reset();
    if (acc->size != r.format.size) acc->size.reset();
    if (acc->color != r.format.color) acc->color.reset();
    if (acc->bold != r.format.bold) acc->bold.reset();
    if (acc->italic != r.format.italic) acc->italic.reset();
    if (acc->align != r.format.align) acc->align.reset();
    if (acc->leading != r.format.leading) acc->leading.reset();
  }
  return acc ? *acc : resolved({});
}

std::uint32_t TextField::textColor() const {
  return _runs.empty() ? resolved({}).color.value_or(0) : _runs.front().format.color.value_or(0);
}

void TextField::setTextColor(std::uint32_t rgb) {
  rgb &= 0xFFFFFF;
  _defaultFormat.color = rgb;
  // Existing runs carry their own colour, so changing the default format alone would not recolour
  // them.
  for (TextRun& r : _runs) r.format.color = rgb;
  changed();
}

double TextField::width() const { return _width * scaleX(); }
double TextField::height() const { return _height * scaleY(); }

// With auto-size on and word wrap off, changed() replaces this width at once with the one that
// fits the text.
void TextField::setWidth(double w) {
  w = std::max(0.0, w);
  if (_width == w) return;
  _width = w;
  changed();
}

void TextField::setHeight(double h) {
  h = std::max(0.0, h);
  if (_height == h) return;
  _height = h;
  changed();
}

void TextField::setAutoSize(TextFieldAutoSize mode) {
  if (_autoSize == mode) return;
  _autoSize = mode;
  changed();
}

void TextField::setWordWrap(bool on) {
  if (_wordWrap == on) return;
  _wordWrap = on;
  changed();
}

// Decides only whether typing may add line breaks. The layout does not depend on it, so nothing is
// recomputed.
void TextField::setMultiline(bool on) { _multiline = on; }

void TextField::setType(TextFieldType type) {
  // The caret is drawn only for input fields, so the change needs a redraw but no new layout.
  _type = type;
  invalidate();
}

void TextField::setDisplayAsPassword(bool on) {
  if (_password == on) return;
  _password = on;
  changed();
}

void TextField::setBackground(bool on) {
  if (_background != on) {
    _background = on;
    invalidate();
  }
}
void TextField::setBackgroundColor(std::uint32_t rgb) {
  _backgroundColor = rgb & 0xFFFFFF;
  if (_background) invalidate();
}
void TextField::setBorder(bool on) {
  if (_border != on) {
    _border = on;
    invalidate();
  }
}
void TextField::setBorderColor(std::uint32_t rgb) {
  _borderColor = rgb & 0xFFFFFF;
  if (_border) invalidate();
}

std::string TextField::shownText() const {
  if (!_password) return _text;
  // One star per code point, not per byte, so "é" shows a single star. Line breaks become stars
  // too.
  return std::string(static_cast<std::size_t>(length()), '*');
}

const TextLayout& TextField::layout() const {
  if (_layout) return *_layout;
  // Password fields show stars in the format of their first character.
  if (_password && !_runs.empty()) {
    // The runs' byte offsets do not fit the stars ("é" is a run 0..2 but shows as one byte), so a
    // single run over the shown text replaces them.
    const std::string shown = shownText();
    _layout = std::make_unique<TextLayout>(
        layOutText(shown, {{0, shown.size(), _runs.front().format}}, resolved({}), _width, _wordWrap));
  } else {
    _layout = std::make_unique<TextLayout>(layOutText(_text, _runs, resolved({}), _width, _wordWrap));
  }
  return *_layout;
}

// Fits the box to the text plus a gutter on both sides. With word wrap the width is given and only
// the height follows.
void TextField::applyAutoSize() {
  if (_autoSize == TextFieldAutoSize::None) return;
  _layout.reset();
  const TextLayout& l = layout();
  const double newW = _wordWrap ? _width : std::ceil(l.textWidth) + 2 * kTextGutter;
  // Empty text reports a height of 0, so the first line's height keeps the box one line tall.
  const double lineH = l.lines.empty() ? 0 : l.lines.front().height;
  // Computed before the layout is reset below, because `l` refers to that layout.
  const double newH = std::ceil(std::max(l.textHeight, lineH)) + 2 * kTextGutter;
  if (!_wordWrap && newW != _width) {
    // The box keeps its left edge, centre or right edge.
    const double dx = _autoSize == TextFieldAutoSize::Center  ? (_width - newW) / 2
                      : _autoSize == TextFieldAutoSize::Right ? _width - newW
                                                              : 0;
    // `dx` is in the field's own units and the position in its parent's, hence the scale. When a
    // box 100 wide shrinks to 55, a centred one moves by 22.5 and a right-aligned one by 45,
    // before scaling.
    if (dx != 0) shiftX(dx * scaleX());
    _width = newW;
    // Centred and right-aligned lines are placed relative to the box width, so their positions are
    // out of date now.
    _layout.reset();
  }
  _height = newH;
}

double TextField::textWidth() const { return layout().textWidth; }
double TextField::textHeight() const { return layout().textHeight; }
int TextField::numLines() const { return static_cast<int>(layout().lines.size()); }

std::string TextField::getLineText(int line) const {
  const auto& l = layout();
  if (line < 0 || line >= int(l.lines.size())) return {};
  return l.lines[static_cast<std::size_t>(line)].text;
}

bool TextField::hasFocus() const {
  // A field that is not on a stage has no focus.
  const Stage* s = stage();
  return s && s->focus() == this;
}

void TextField::typeText(std::string_view utf8) {
  if (_type != TextFieldType::Input) return;
  std::string add;
  for (char c : utf8) {
    // Where char is signed, the bytes of a character such as "é" are negative and would pass for
    // control characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && !(c == '\n' && _multiline)) continue;  // control characters never go in
    add += c;
  }
  if (_maxChars > 0) {
    // Text set by code may already exceed the limit, so `room` can be negative. With a limit of 10
    // and 8 characters present, two more go in, cut at a character boundary.
    const int room = _maxChars - length();
    if (room <= 0) return;
    add.resize(byteOffset(add, room));
  }
  if (add.empty()) return;
  appendText(add);
  dispatchEvent(Event::CHANGE, true);
}

void TextField::typeKey(int keyCode) {
  if (_type != TextFieldType::Input) return;
  if (keyCode == KeyboardEvent::BACKSPACE && !_text.empty()) {
    // Steps back over continuation bytes to remove a whole character: "aé" has 3 bytes, so `cut`
    // goes from 2 to 1 and "a" remains.
    std::size_t cut = _text.size() - 1;
    while (cut > 0 && isContinuation(static_cast<unsigned char>(_text[cut]))) --cut;
    _text.resize(cut);
    while (!_runs.empty() && _runs.back().begin >= cut) _runs.pop_back();
    // Runs that started in the removed part are gone by now, and the last one left is shortened to
    // end with the text. When the text becomes empty no run remains, and typing starts again in
    // the default format.
    if (!_runs.empty()) _runs.back().end = std::min(_runs.back().end, cut);
    changed();
    dispatchEvent(Event::CHANGE, true);
  } else if (keyCode == KeyboardEvent::ENTER && _multiline) {
    // Goes through typeText() so that the length limit and the change event apply to line breaks
    // as well.
    typeText("\n");
  }
}

Rectangle TextField::contentBounds() const { return {0, 0, _width, _height}; }

// Text drawn smaller than its picture is smoothed: picking the nearest texel would drop whole rows
// and columns of its glyphs (the dot of an i, a thin stem).
bool TextField::shrinks(const Transform3D& t) {
  // Slightly below 1, so that rounding in a rotated but unscaled matrix does not count as
  // shrinking.
  constexpr double kWhole = 0.999;
  return t.isFlat() && (std::hypot(t.m[0], t.m[4]) < kWhole || std::hypot(t.m[1], t.m[5]) < kWhole);
}

void TextField::renderContent(RenderContext& ctx, const Transform3D& t, double alpha) const {
  const Rectangle box{0, 0, _width, _height};
  // Two triangles, six points, covering the rectangle.
  const auto quad = [](const Rectangle& r) {
    return std::vector<Point>{{r.left(), r.top()}, {r.right(), r.top()},    {r.right(), r.bottom()},
                              {r.left(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}};
  };
  if (_background) ctx.fillTriangles(quad(box), t, _backgroundColor, alpha);
  if (_border) {
    for (const Rectangle& edge : {Rectangle{0, 0, _width, 1}, Rectangle{0, _height - 1, _width, 1},
                                  Rectangle{0, 0, 1, _height}, Rectangle{_width - 1, 0, 1, _height}})
      ctx.fillTriangles(quad(edge), t, _borderColor, alpha);
  }
  const TextLayout& lay = layout();
  if (!_picture || _pictureVersion != contentVersion()) {
    // The text is drawn once into a picture clipped to the box, and redrawn only when it changes.
    _picture.reset();
    const int w = int(std::floor(_width)), h = int(std::floor(_height));
    if (w > 0 && h > 0 && !_text.empty()) {
      double left = 1e12, right = -1e12;
      for (const auto& l : lay.lines) {
        left = std::min(left, l.x);
        right = std::max(right, l.x + l.width);
      }
      // The picture spans only the columns the text uses, within the box. In a box 100 wide, a
      // line at x 20.3 with width 30.5 gives x0 = 20 and x1 = 52, so it is 32 wide.
      const int x0 = std::clamp(int(std::floor(left)), 0, w), x1 = std::clamp(int(std::ceil(right)) + 1, 0, w);
      if (x1 > x0) {
        std::vector<PlacedPiece> pieces;
        for (const auto& l : lay.lines) {
          if (l.y >= h) break;
          for (const auto& p : l.pieces) {
            if (!p.font || p.text.empty()) continue;
            // Lines up different fonts on one baseline: with a line ascent of 20, a font of ascent
            // 12 starts 8 px below the line's top.
            const double baseline = l.y + l.ascent - TTF_FontAscent(p.font);
            // Positions are relative to x0, so fields that differ only in where the text starts
            // can get the same key. `_pictureOffset` puts the difference back when drawing.
            pieces.push_back({p.font, p.color, int(std::lround(l.x + p.x)) - x0, int(std::lround(baseline)), &p.text});
          }
        }
        // Fields showing the same text alike share its picture.
        _picture = ctx.sharedPicture(pictureKey(x1 - x0, h, pieces), [&] { return drawPieces(x1 - x0, h, pieces); });
        _pictureOffset = x0;
      }
    }
    _pictureVersion = contentVersion();
  }
  if (_picture) {
    const Rectangle r = _picture->rect();
    ctx.drawImage(*_picture, r, {double(_pictureOffset), 0, r.width, r.height}, t, alpha, shrinks(t));
  }
  if (_type == TextFieldType::Input && hasFocus()) {
    // There is a last line even for empty text, since layOutText() finishes one at its end. The
    // caret stays left of the right gutter when the line overflows.
    const auto& last = lay.lines.back();
    const double cx = std::min(last.x + last.width + 1, _width - kTextGutter);
    ctx.fillTriangles(quad({cx, last.y, 1, std::max(1.0, last.height)}), t, textColor(), alpha);
  }
}

}  // namespace platform::display
