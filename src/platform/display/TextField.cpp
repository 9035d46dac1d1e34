#include "platform/display/TextField.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/Text.hpp"
#include "platform/display/FontLibrary.hpp"
#include "platform/display/KeyboardEvent.hpp"
#include "platform/display/PixelOps.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/Stage.hpp"

namespace platform::display {

namespace {

constexpr double kGutter = 2;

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

std::string lower(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

/** Attribute value of a tag's inner text (`font color="#ff0000" size='12'`), or empty. */
std::string attribute(std::string_view tag, std::string_view name) {
  const std::string t = lower(tag);
  std::size_t at = 0;
  while ((at = t.find(name, at)) != std::string::npos) {
    const bool startOk = at > 0 && std::isspace(static_cast<unsigned char>(t[at - 1]));
    std::size_t p = at + name.size();
    while (p < t.size() && t[p] == ' ') ++p;
    if (startOk && p < t.size() && t[p] == '=') {
      ++p;
      while (p < t.size() && t[p] == ' ') ++p;
      if (p >= t.size()) return {};
      const char q = t[p];
      if (q == '"' || q == '\'') {
        const auto end = t.find(q, p + 1);
        return std::string(tag.substr(p + 1, (end == std::string::npos ? t.size() : end) - p - 1));
      }
      const auto end = t.find_first_of(" >", p);
      return std::string(tag.substr(p, (end == std::string::npos ? t.size() : end) - p));
    }
    at = p;
  }
  return {};
}

std::optional<std::uint32_t> parseColor(std::string v) {
  if (!v.empty() && v[0] == '#') v.erase(0, 1);
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) v.erase(0, 2);
  if (v.empty() || v.size() > 6) return std::nullopt;
  std::uint32_t c = 0;
  for (char ch : v) {
    const int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                  : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                  : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    c = c * 16 + std::uint32_t(d);
  }
  return c;
}

std::string decodeEntity(std::string_view e) {
  if (e == "amp") return "&";
  if (e == "lt") return "<";
  if (e == "gt") return ">";
  if (e == "quot") return "\"";
  if (e == "apos") return "'";
  if (e == "nbsp") return "\xC2\xA0";
  if (e.size() > 1 && e[0] == '#') {
    std::uint32_t cp = 0;
    const bool hex = e[1] == 'x' || e[1] == 'X';
    for (char ch : e.substr(hex ? 2 : 1)) {
      const int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                    : hex && std::isxdigit(static_cast<unsigned char>(ch)) ? std::tolower(ch) - 'a' + 10 : -1;
      if (d < 0 || cp > 0x10FFFF) return {};
      cp = cp * (hex ? 16 : 10) + std::uint32_t(d);
    }
    if (cp == 0 || cp > 0x10FFFF) return {};
    std::string out;
    base::appendUtf8(out, cp);
    return out;
  }
  return {};
}

std::string escapeHtml(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "<br>"; break;
      default: out += c;
    }
  }
  return out;
}

const char* alignName(TextFormatAlign a) {
  switch (a) {
    case TextFormatAlign::Center: return "center";
    case TextFormatAlign::Right: return "right";
    case TextFormatAlign::Justify: return "justify";
    default: return "left";
  }
}

}  // namespace

// --- Layout. ---

struct TextField::Layout {
  struct Piece {
    std::string text;
    TTF_Font* font = nullptr;
    std::uint32_t color = 0;
    double x = 0;      // within the line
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

namespace {

double measure(TTF_Font* font, const std::string& s) {
  if (!font || s.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

}  // namespace

TextField::TextField() {
  _defaultFormat = builtInFormat();
}

TextField::~TextField() = default;

TextFormat TextField::resolved(const TextFormat& f) const { return builtInFormat().mergedWith(_defaultFormat).mergedWith(f); }

void TextField::setRuns(std::string text, std::vector<Run> runs) {
  _text = std::move(text);
  _runs = std::move(runs);
  changed();
}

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
    if (t[i] == '\r') {
      clean += '\n';
      if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else {
      clean += t[i];
    }
  }
  std::vector<Run> runs;
  if (!clean.empty()) runs.push_back({0, clean.size(), resolved({})});
  setRuns(std::move(clean), std::move(runs));
}

void TextField::appendText(std::string_view text) {
  if (text.empty()) return;
  const std::size_t begin = _text.size();
  _text.append(text);
  TextFormat f = _runs.empty() ? resolved({}) : _runs.back().format;
  if (!_runs.empty() && _runs.back().end == begin) _runs.back().end = _text.size();
  else _runs.push_back({begin, _text.size(), f});
  changed();
}

int TextField::length() const { return countCodePoints(_text); }

void TextField::setHtmlText(std::string_view html) {
  std::string text;
  std::vector<Run> runs;
  std::vector<std::pair<std::string, TextFormat>> stack{{"", resolved({})}};
  const auto emit = [&](std::string_view s) {
    if (s.empty()) return;
    const std::size_t begin = text.size();
    text.append(s);
    const TextFormat& f = stack.back().second;
    if (!runs.empty() && runs.back().end == begin && runs.back().format == f) runs.back().end = text.size();
    else runs.push_back({begin, text.size(), f});
  };
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    const bool tagStart = c == '<' && i + 1 < html.size() &&
                          (std::isalpha(static_cast<unsigned char>(html[i + 1])) || html[i + 1] == '/');
    if (tagStart) {
      const auto close = html.find('>', i);
      if (close == std::string_view::npos) { emit(html.substr(i)); break; }
      std::string_view tag = html.substr(i + 1, close - i - 1);
      i = close + 1;
      const bool closing = !tag.empty() && tag[0] == '/';
      if (closing) tag.remove_prefix(1);
      const auto nameEnd = tag.find_first_of(" /\t\n");
      const std::string name = lower(tag.substr(0, nameEnd));
      if (name == "br") { emit("\n"); continue; }
      if (closing) {
        for (std::size_t k = stack.size(); k-- > 1;)
          if (stack[k].first == name) { stack.resize(k); break; }
        continue;
      }
      if (tag.ends_with("/")) continue;
      TextFormat f = stack.back().second;
      if (name == "b") f.bold = true;
      else if (name == "i") f.italic = true;
      else if (name == "font") {
        if (auto v = parseColor(attribute(tag, "color"))) f.color = *v;
        const std::string size = attribute(tag, "size");
        if (!size.empty()) {
          double base = f.size.value_or(12);
          char* end = nullptr;
          const double n = std::strtod(size.c_str(), &end);
          if (end != size.c_str()) f.size = std::clamp((size[0] == '+' || size[0] == '-') ? base + n : n, 1.0, 512.0);
        }
        const std::string face = attribute(tag, "face");
        if (!face.empty()) f.font = face;
      } else if (name == "p") {
        if (!text.empty() && text.back() != '\n') emit("\n");
        const std::string a = lower(attribute(tag, "align"));
        if (a == "center") f.align = TextFormatAlign::Center;
        else if (a == "right") f.align = TextFormatAlign::Right;
        else if (a == "justify") f.align = TextFormatAlign::Justify;
        else if (a == "left") f.align = TextFormatAlign::Left;
      } else if (name != "u" && name != "span" && name != "a" && name != "textformat" && name != "li") {
        continue;  // unknown tags are ignored
      }
      stack.emplace_back(name, f);
    } else if (c == '&') {
      const auto semi = html.find(';', i);
      if (semi != std::string_view::npos && semi - i <= 10) {
        const std::string decoded = decodeEntity(html.substr(i + 1, semi - i - 1));
        if (!decoded.empty()) {
          emit(decoded);
          i = semi + 1;
          continue;
        }
      }
      emit("&");
      ++i;
    } else {
      const auto next = html.find_first_of("<&", i + 1);
      std::string chunk(html.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
      std::erase(chunk, '\r');
      emit(chunk);
      i = next == std::string_view::npos ? html.size() : next;
    }
  }
  setRuns(std::move(text), std::move(runs));
}

std::string TextField::htmlText() const {
  std::string out;
  for (const Run& r : _runs) {
    const TextFormat& f = r.format;
    char color[8];
    std::snprintf(color, sizeof color, "#%06X", unsigned(f.color.value_or(0) & 0xFFFFFF));
    std::string inner = escapeHtml(std::string_view(_text).substr(r.begin, r.end - r.begin));
    if (f.bold.value_or(false)) inner = "<b>" + inner + "</b>";
    if (f.italic.value_or(false)) inner = "<i>" + inner + "</i>";
    out += "<p align=\"" + std::string(alignName(f.align.value_or(TextFormatAlign::Left))) + "\"><font face=\"" +
           f.font.value_or("_sans") + "\" size=\"" + std::to_string(std::lround(f.size.value_or(12))) +
           "\" color=\"" + color + "\">" + inner + "</font></p>";
  }
  return out;
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
  _defaultFormat = _defaultFormat.mergedWith(format);
  if (_text.empty()) changed();
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
  if (_runs.empty()) return;
  const std::size_t b = begin < 0 ? 0 : byteOffset(_text, begin);
  const std::size_t e = end < 0 ? _text.size() : byteOffset(_text, end);
  if (b >= e) return;
  std::vector<Run> out;
  for (const Run& r : _runs) {
    if (r.end <= b || r.begin >= e) { out.push_back(r); continue; }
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
  const std::size_t e = end < 0 ? _text.size() : std::max(byteOffset(_text, end), b + 1);
  std::optional<TextFormat> acc;
  for (const Run& r : _runs) {
    if (r.end <= b || r.begin >= e) continue;
    if (!acc) { acc = r.format; continue; }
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
  for (Run& r : _runs) r.format.color = rgb;
  changed();
}

double TextField::width() const { return _width * scaleX(); }
double TextField::height() const { return _height * scaleY(); }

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

void TextField::setMultiline(bool on) { _multiline = on; }

void TextField::setType(TextFieldType type) {
  _type = type;
  invalidate();
}

void TextField::setDisplayAsPassword(bool on) {
  if (_password == on) return;
  _password = on;
  changed();
}

void TextField::setBackground(bool on) { if (_background != on) { _background = on; invalidate(); } }
void TextField::setBackgroundColor(std::uint32_t rgb) { _backgroundColor = rgb & 0xFFFFFF; if (_background) invalidate(); }
void TextField::setBorder(bool on) { if (_border != on) { _border = on; invalidate(); } }
void TextField::setBorderColor(std::uint32_t rgb) { _borderColor = rgb & 0xFFFFFF; if (_border) invalidate(); }

std::string TextField::shownText() const {
  if (!_password) return _text;
  return std::string(static_cast<std::size_t>(length()), '*');
}

const TextField::Layout& TextField::layout() const {
  if (_layout) return *_layout;
  auto lay = std::make_unique<Layout>();
  const double maxWidth = _wordWrap ? std::max(1.0, _width - 2 * kGutter) : 1e12;
  auto& font = FontLibrary::shared();

  // Password fields show stars in the format of their first character.
  std::string shown = _text;
  std::vector<Run> runs = _runs;
  if (_password && !runs.empty()) {
    shown = shownText();
    runs = {{0, shown.size(), _runs.front().format}};
  }

  Layout::Line line;
  const auto finishLine = [&](const TextFormat& f) {
    TTF_Font* ft = font.font(f.font.value_or("_sans"), int(std::lround(f.size.value_or(12))), f.bold.value_or(false),
                             f.italic.value_or(false));
    if (line.height == 0 && ft) {  // an empty line still has the height of its format
      line.ascent = TTF_FontAscent(ft);
      line.height = TTF_FontAscent(ft) - TTF_FontDescent(ft);
    }
    lay->lines.push_back(std::move(line));
    line = {};
  };
  const auto addPiece = [&](const std::string& s, TTF_Font* ft, const TextFormat& f, double w) {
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
      line.pieces.back().width = measure(ft, line.pieces.back().text);
    } else {
      line.pieces.push_back({s, ft, color, line.width, w});
    }
    line.text += s;
    line.width = line.pieces.back().x + line.pieces.back().width;
  };

  TextFormat lastFormat = runs.empty() ? resolved({}) : runs.front().format;
  for (const Run& r : runs) {
    const TextFormat& f = r.format;
    lastFormat = f;
    TTF_Font* ft = font.font(f.font.value_or("_sans"), int(std::lround(f.size.value_or(12))), f.bold.value_or(false),
                             f.italic.value_or(false));
    std::size_t i = r.begin;
    while (i < r.end) {
      if (shown[i] == '\n') {
        finishLine(f);
        ++i;
        continue;
      }
      // A token: a run of blanks or a word, so lines break between words.
      const bool blank = shown[i] == ' ' || shown[i] == '\t';
      std::size_t j = i;
      while (j < r.end && shown[j] != '\n' && ((shown[j] == ' ' || shown[j] == '\t') == blank)) ++j;
      std::string token = shown.substr(i, j - i);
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
      if (!(blank && line.text.empty() && !lay->lines.empty() && _wordWrap)) addPiece(token, ft, f, w);
      i = j;
    }
  }
  finishLine(lastFormat);
  if (_text.empty()) lay->lines.front().height = lay->lines.front().height;  // one empty line

  double y = kGutter;
  const double inner = std::max(0.0, _width - 2 * kGutter);
  for (std::size_t k = 0; k < lay->lines.size(); ++k) {
    auto& l = lay->lines[k];
    l.y = y;
    y += l.height + l.leading;
    lay->textWidth = std::max(lay->textWidth, l.width);
    lay->textHeight += l.height + (k + 1 < lay->lines.size() ? l.leading : 0);
    switch (l.align) {
      case TextFormatAlign::Center: l.x = kGutter + (inner - l.width) / 2; break;
      case TextFormatAlign::Right: l.x = kGutter + inner - l.width; break;
      default: l.x = kGutter;
    }
  }
  if (_text.empty()) lay->textHeight = 0;
  _layout = std::move(lay);
  return *_layout;
}

void TextField::applyAutoSize() {
  if (_autoSize == TextFieldAutoSize::None) return;
  _layout.reset();
  const Layout& l = layout();
  const double newW = _wordWrap ? _width : std::ceil(l.textWidth) + 2 * kGutter;
  const double lineH = l.lines.empty() ? 0 : l.lines.front().height;
  const double newH = std::ceil(std::max(l.textHeight, lineH)) + 2 * kGutter;
  if (!_wordWrap && newW != _width) {
    // The box keeps its left edge, centre or right edge.
    const double dx = _autoSize == TextFieldAutoSize::Center ? (_width - newW) / 2
                      : _autoSize == TextFieldAutoSize::Right ? _width - newW : 0;
    if (dx != 0) shiftX(dx * scaleX());
    _width = newW;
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
  const Stage* s = stage();
  return s && s->focus() == this;
}

void TextField::typeText(std::string_view utf8) {
  if (_type != TextFieldType::Input) return;
  std::string add;
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && !(c == '\n' && _multiline)) continue;  // control characters never go in
    add += c;
  }
  if (_maxChars > 0) {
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
    std::size_t cut = _text.size() - 1;
    while (cut > 0 && isContinuation(static_cast<unsigned char>(_text[cut]))) --cut;
    _text.resize(cut);
    while (!_runs.empty() && _runs.back().begin >= cut) _runs.pop_back();
    if (!_runs.empty()) _runs.back().end = std::min(_runs.back().end, cut);
    changed();
    dispatchEvent(Event::CHANGE, true);
  } else if (keyCode == KeyboardEvent::ENTER && _multiline) {
    typeText("\n");
  }
}

Rectangle TextField::contentBounds() const { return {0, 0, _width, _height}; }

void TextField::renderContent(RenderContext& ctx, const Transform3D& t, double alpha) const {
  const Rectangle box{0, 0, _width, _height};
  const auto quad = [](const Rectangle& r) {
    return std::vector<Point>{{r.left(), r.top()}, {r.right(), r.top()}, {r.right(), r.bottom()},
                              {r.left(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}};
  };
  if (_background) ctx.fillTriangles(quad(box), t, _backgroundColor, alpha);
  if (_border) {
    for (const Rectangle& edge : {Rectangle{0, 0, _width, 1}, Rectangle{0, _height - 1, _width, 1},
                                  Rectangle{0, 0, 1, _height}, Rectangle{_width - 1, 0, 1, _height}})
      ctx.fillTriangles(quad(edge), t, _borderColor, alpha);
  }
  const Layout& lay = layout();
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
      const int x0 = std::clamp(int(std::floor(left)), 0, w), x1 = std::clamp(int(std::ceil(right)) + 1, 0, w);
      if (x1 > x0) {
        auto pic = std::make_shared<BitmapData>(x1 - x0, h, true, 0);
        SDL_Surface* dst = pic->surface();
        for (const auto& l : lay.lines) {
          if (l.y >= h) break;
          for (const auto& p : l.pieces) {
            if (!p.font || p.text.empty()) continue;
            const SDL_Color c{Uint8((p.color >> 16) & 255), Uint8((p.color >> 8) & 255), Uint8(p.color & 255), 255};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), c);
            if (!glyphs) continue;
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
            const double baseline = l.y + l.ascent - TTF_FontAscent(p.font);
            SDL_Rect at{int(std::lround(l.x + p.x)) - x0, int(std::lround(baseline)), 0, 0};
            SDL_BlitSurface(glyphs, nullptr, dst, &at);
            SDL_FreeSurface(glyphs);
          }
        }
        pixelops::unpremultiply(dst);  // blending onto transparency left premultiplied pixels
        pic->touch();
        _picture = std::move(pic);
        _pictureOffset = x0;
      }
    }
    _pictureVersion = contentVersion();
  }
  if (_picture) {
    const Rectangle r = _picture->rect();
    ctx.drawImage(*_picture, r, {double(_pictureOffset), 0, r.width, r.height}, t, alpha, false);
  }
  if (_type == TextFieldType::Input && hasFocus()) {
    const auto& last = lay.lines.back();
    const double cx = std::min(last.x + last.width + 1, _width - kGutter);
    ctx.fillTriangles(quad({cx, last.y, 1, std::max(1.0, last.height)}), t, textColor(), alpha);
  }
}

}  // namespace platform::display
