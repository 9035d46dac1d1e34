/*
 * Formats numbers and times, fills text templates and takes URLs and class names apart, with no
 * dependence on any other state than the random engine. The path helpers build on each other:
 * `urlDecode` runs first, `getSWFPath` and `getSWFName` cut its result, and `getLocaleFile` joins
 * the two. The helpers at the top pad, group and read digits for the public methods.
 */
#include "framework/tools/utils.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <random>

#include "platform/base/Text.hpp"

namespace framework::tools {

namespace {

// Expects n >= 0; from 100 up every digit is kept, so long hour counts are not cut.
std::string twoDigits(long long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A separator goes in wherever the digits left are a multiple of three: for "1234567" that is
// before indexes 1 and 4, giving 1.234.567. Takes bare digits, without a sign.
std::string grouped(std::string_view digits, char separator) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string utils::fromSecondsToTime(double seconds) {
  // NaN, infinities and negatives become 0 before the cast, which is undefined for NaN and
  // infinity. 3725.9 gives 3725, shown as "01:02:05".
  const long long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
  return twoDigits(total / 3600) + ":" + twoDigits((total % 3600) / 60) + ":" + twoDigits(total % 60);
}

std::string utils::numberFormat(double value, int decimals, bool forceDecimals, bool european) {
  decimals = std::clamp(decimals, 0, 15);
  if (!std::isfinite(value)) return value > 0 ? "Infinity" : value < 0 ? "-Infinity" : "NaN";
  const double scale = std::pow(10.0, decimals);
  // Floor after adding a half sends halves towards positive infinity: with no decimals 2.5 becomes
  // 3, but -2.5 becomes -2.
  double rounded = std::floor(value * scale + 0.5) / scale;
  if (rounded == 0) rounded = 0;  // no "-0"

  // The largest finite double has 309 digits in fixed notation, so 400 characters hold it with its
  // sign.
  std::array<char, 400> buf{};
  // Without a precision this writes the shortest text that reads back as the same double, so whole
  // values come out with no point.
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), rounded, std::chars_format::fixed);
  const std::string_view s(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));

  const auto dot = s.find('.');
  std::string_view integer = s.substr(0, dot);
  std::string fraction = dot == std::string_view::npos ? std::string() : std::string(s.substr(dot + 1));
  const bool negative = !integer.empty() && integer.front() == '-';
  // The sign must go before grouping, or -123456 would become "-.123.456".
  if (negative) integer.remove_prefix(1);

  const char thousands = european ? '.' : ',';
  const char point = european ? ',' : '.';
  // Taking the larger length means this only pads and never cuts: 1234.5 with two decimals ends as
  // "1.234,50" in european form.
  if (forceDecimals)
    fraction.resize(static_cast<std::size_t>(std::max<int>(decimals, static_cast<int>(fraction.size()))), '0');
  std::string out = (negative ? "-" : "") + grouped(integer, thousands);
  if (!fraction.empty()) out += point + fraction;
  return out;
}

std::string utils::replaceAll(std::string_view search, std::string_view replacement, std::string_view text) {
  // An empty search would match at `from` each time without advancing, and the loop would never
  // end.
  if (search.empty()) return std::string(text);
  std::string out;
  std::size_t from = 0;
  for (auto hit = text.find(search); hit != std::string_view::npos; hit = text.find(search, from)) {
    out.append(text.substr(from, hit - from));
    out.append(replacement);
    from = hit + search.size();
  }
  out.append(text.substr(from));
  return out;
}

int utils::randomMinMax(int min, int max) {
  // The distribution requires its lower bound not to exceed the upper one.
  if (min > max) std::swap(min, max);
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(min, max)(engine);
}

std::string utils::updateStringWithTokens(std::string_view text, const std::vector<std::string>& tokens) {
  std::string out;
  std::size_t from = 0;
  for (const auto& token : tokens) {
    const auto hit = text.find("%s", from);
    // Once the markers run out the other tokens are dropped; markers without a token stay in the
    // text appended below.
    if (hit == std::string_view::npos) break;
    out.append(text.substr(from, hit - from));
    out.append(token);
    from = hit + 2;
  }
  out.append(text.substr(from));
  return out;
}

std::string utils::urlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a trailing "%4" is copied as it is. "%41" gives 4 *
    // 16 + 1 = 65, "A"; a "+" is not turned into a space.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string utils::getSWFPath(std::string_view url) {
  const std::string decoded = urlDecode(url);
  // Searching after decoding makes an escaped "%2F" count as a separator too.
  const auto slash = decoded.rfind('/');
  return slash == std::string::npos ? std::string() : decoded.substr(0, slash);
}

std::string utils::getSWFName(std::string_view url) {
  const std::string decoded = urlDecode(url);
  const auto slash = decoded.rfind('/');
  const std::string last = slash == std::string::npos ? decoded : decoded.substr(slash + 1);
  return last.substr(0, last.find('.'));
}

std::string utils::getLocaleFile(std::string_view url, std::string_view language) {
  const std::string lang(language);
  // "a/game.swf" with "es" gives "a/strings/es/game_es.xml"; an address without "/" gives a path
  // starting with "/strings/".
  return getSWFPath(url) + "/strings/" + lang + "/" + getSWFName(url) + "_" + lang + ".xml";
}

std::string utils::getMyClassName(std::string_view qualifiedName) {
  const auto sep = qualifiedName.rfind("::");
  return std::string(sep == std::string_view::npos ? qualifiedName : qualifiedName.substr(sep + 2));
}

std::string utils::trim(std::string_view text) { return std::string(platform::base::trim(text)); }

}  // namespace framework::tools
