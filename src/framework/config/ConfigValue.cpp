/*
 * Converts a stored setting to text, whole number or truth value according to the type the variant
 * holds. Conversions leave the stored value unchanged, and one that has no sensible result gives
 * an empty optional or false instead of throwing.
 */
#include "framework/config/ConfigValue.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/base/Text.hpp"

namespace framework::config {

namespace {

std::string realText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // Also catches negative zero, which would otherwise be written as "-0".
  if (v == 0) return "0";
  std::array<char, 64> buf{};
  // Plain digits for ordinary magnitudes ("100000", not "1e+05"), the shortest form otherwise.
  const auto format = std::fabs(v) < 1e21 ? std::chars_format::fixed : std::chars_format::general;
  // Without a precision, to_chars writes the fewest digits that read back as the same double, so
  // 0.1 stays "0.1".
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, format);
  return std::string(buf.data(), res.ptr);
}

}  // namespace

std::string ConfigValue::text() const {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(double d) const { return realText(d); }
  };
  return std::visit(Visitor{}, _v);
}

std::optional<int> ConfigValue::toInt() const {
  if (const int* i = std::get_if<int>(&_v)) return *i;
  if (const bool* b = std::get_if<bool>(&_v)) return *b ? 1 : 0;
  if (const double* d = std::get_if<double>(&_v)) {
    // 3.0 gives 3 and 2.5 gives none. The range test must precede the cast, which is undefined for
    // values that do not fit an int.
    if (std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) <= 2147483647.0) return static_cast<int>(*d);
    return std::nullopt;
  }
  if (const std::string* s = std::get_if<std::string>(&_v)) {
    return platform::base::parseNumber<int>(*s);
  }
  return std::nullopt;
}

bool ConfigValue::toBool() const {
  if (const bool* b = std::get_if<bool>(&_v)) return *b;
  if (const int* i = std::get_if<int>(&_v)) return *i != 0;
  if (const double* d = std::get_if<double>(&_v)) return *d != 0 && !std::isnan(*d);
  // The comparison is exact: "TRUE", "yes" and "2" are false, although the int 2 is true.
  if (const std::string* s = std::get_if<std::string>(&_v)) return *s == "true" || *s == "1";
  return false;
}

}  // namespace framework::config
