/*
 * Converts between a small set of HTML tags and plain text with format runs. Reading walks the
 * input once with a stack of formats: an opening tag pushes a changed copy of the top format, a
 * closing tag drops back to before its match, and text takes the format on top. Writing wraps each
 * run's escaped text in a paragraph and font element of its own. Run positions are byte offsets
 * into the text.
 */
#include "platform/display/HtmlText.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/base/Text.hpp"

namespace platform::display {

namespace {

std::string lower(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

/** Attribute value of a tag's inner text (`font color="#ff0000" size='12'`), or empty. */
std::string attribute(std::string_view tag, std::string_view name) {
  // The search runs on a lower-case copy, so `name` must be lower case, but the value is cut from
  // the original tag and keeps its case.
  const std::string t = lower(tag);
  std::size_t at = 0;
  while ((at = t.find(name, at)) != std::string::npos) {
    // White space must come before the name, so looking for "color" does not stop at "bgcolor".
    const bool startOk = at > 0 && std::isspace(static_cast<unsigned char>(t[at - 1]));
    std::size_t p = at + name.size();
    while (p < t.size() && t[p] == ' ') ++p;
    if (startOk && p < t.size() && t[p] == '=') {
      ++p;
      while (p < t.size() && t[p] == ' ') ++p;
      if (p >= t.size()) return {};
      const char q = t[p];
      if (q == '"' || q == '\'') {
        // Without a closing quote the value runs to the end of the tag.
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

// Accepts "#ff8000", "0xFF8000" and "ff8000" alike. More than six digits, or a character that is
// no hex digit, gives no colour, so the caller keeps the inherited one.
std::optional<std::uint32_t> parseColor(std::string v) {
  if (!v.empty() && v[0] == '#') v.erase(0, 1);
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) v.erase(0, 2);
  if (v.empty() || v.size() > 6) return std::nullopt;
  std::uint32_t c = 0;
  for (char ch : v) {
    const int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                  : (ch >= 'a' && ch <= 'f')                   ? ch - 'a' + 10
                  : (ch >= 'A' && ch <= 'F')                   ? ch - 'A' + 10
                                                               : -1;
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
      const int d = std::isdigit(static_cast<unsigned char>(ch))           ? ch - '0'
                    : hex && std::isxdigit(static_cast<unsigned char>(ch)) ? std::tolower(ch) - 'a' + 10
                                                                           : -1;
      // Checking the range before each multiplication keeps the 32-bit value from overflowing,
      // however many digits follow. "&#65;" and "&#x41;" both give "A"; an empty result makes the
      // reader keep the ampersand as text.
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
      // `readHtml` turns the tag back into a line break.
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

StyledText readHtml(std::string_view html, const TextFormat& base) {
  std::string text;
  std::vector<TextRun> runs;
  // The nameless bottom entry holds the base format. The search for a closing tag stops above it,
  // so the stack is never empty.
  std::vector<std::pair<std::string, TextFormat>> stack{{"", base}};
  const auto emit = [&](std::string_view s) {
    if (s.empty()) return;
    const std::size_t begin = text.size();
    text.append(s);
    const TextFormat& f = stack.back().second;
    // Text that continues in the same format extends the last run: "a&amp;b" is emitted in three
    // pieces but ends as one run.
    if (!runs.empty() && runs.back().end == begin && runs.back().format == f)
      runs.back().end = text.size();
    else
      runs.push_back({begin, text.size(), f});
  };
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    // A "<" counts as a tag only before a letter or a slash, so "a < b" stays text.
    const bool tagStart = c == '<' && i + 1 < html.size() &&
                          (std::isalpha(static_cast<unsigned char>(html[i + 1])) || html[i + 1] == '/');
    if (tagStart) {
      const auto close = html.find('>', i);
      if (close == std::string_view::npos) {
        emit(html.substr(i));
        break;
      }
      std::string_view tag = html.substr(i + 1, close - i - 1);
      i = close + 1;
      const bool closing = !tag.empty() && tag[0] == '/';
      if (closing) tag.remove_prefix(1);
      const auto nameEnd = tag.find_first_of(" /\t\n");
      const std::string name = lower(tag.substr(0, nameEnd));
      // Tested before closing tags are handled, so "</br>" breaks the line as well.
      if (name == "br") {
        emit("\n");
        continue;
      }
      if (closing) {
        // Also drops whatever was opened after the matching tag: in "<b><i>x</b>y" the y is
        // neither bold nor italic. A closing tag without a match changes nothing.
        for (std::size_t k = stack.size(); k-- > 1;)
          if (stack[k].first == name) {
            stack.resize(k);
            break;
          }
        continue;
      }
      // A self-closed tag has no content and no closing tag, so nothing is pushed.
      if (tag.ends_with("/")) continue;
      TextFormat f = stack.back().second;
      if (name == "b")
        f.bold = true;
      else if (name == "i")
        f.italic = true;
      else if (name == "font") {
        if (auto v = parseColor(attribute(tag, "color"))) f.color = *v;
        const std::string size = attribute(tag, "size");
        if (!size.empty()) {
          double base = f.size.value_or(12);
          char* end = nullptr;
          const double n = std::strtod(size.c_str(), &end);
          // A sign makes the size relative to the inherited one: from 12, "+3" gives 15, "20"
          // gives 20 and "-20" is raised to 1. Text that is no number leaves the size as it was.
          if (end != size.c_str()) f.size = std::clamp((size[0] == '+' || size[0] == '-') ? base + n : n, 1.0, 512.0);
        }
        const std::string face = attribute(tag, "face");
        if (!face.empty()) f.font = face;
      } else if (name == "p") {
        // A paragraph starts on a new line unless the text is empty or already ends with one. The
        // break takes the surrounding format, since the paragraph's own is not pushed yet.
        if (!text.empty() && text.back() != '\n') emit("\n");
        const std::string a = lower(attribute(tag, "align"));
        if (a == "center")
          f.align = TextFormatAlign::Center;
        else if (a == "right")
          f.align = TextFormatAlign::Right;
        else if (a == "justify")
          f.align = TextFormatAlign::Justify;
        else if (a == "left")
          f.align = TextFormatAlign::Left;
      } else if (name != "u" && name != "span" && name != "a" && name != "textformat" && name != "li") {
        continue;  // unknown tags are ignored
      }
      stack.emplace_back(name, f);
    } else if (c == '&') {
      const auto semi = html.find(';', i);
      // The distance limit keeps a lone ampersand from pairing with a semicolon much further on.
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
      // Searching from i + 1 takes at least one character each time, so a "<" that starts no tag
      // is emitted as text and the loop moves on.
      const auto next = html.find_first_of("<&", i + 1);
      std::string chunk(html.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
      std::erase(chunk, '\r');
      emit(chunk);
      i = next == std::string_view::npos ? html.size() : next;
    }
  }
  return {std::move(text), std::move(runs)};
}

std::string writeHtml(std::string_view text, const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& r : runs) {
    const TextFormat& f = r.format;
    // Room for "#", six digits and the terminating zero; the mask below keeps the number to six
    // digits.
    char color[8];
    std::snprintf(color, sizeof color, "#%06X", unsigned(f.color.value_or(0) & 0xFFFFFF));
    std::string inner = escapeHtml(text.substr(r.begin, r.end - r.begin));
    if (f.bold.value_or(false)) inner = "<b>" + inner + "</b>";
    if (f.italic.value_or(false)) inner = "<i>" + inner + "</i>";
    out += "<p align=\"" + std::string(alignName(f.align.value_or(TextFormatAlign::Left))) + "\"><font face=\"" +
           f.font.value_or("_sans") + "\" size=\"" + std::to_string(std::lround(f.size.value_or(12))) + "\" color=\"" +
           color + "\">" + inner + "</font></p>";
  }
  return out;
}

}  // namespace platform::display
