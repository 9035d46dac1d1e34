/*
 * Reads loosely written numbers by parsing them as doubles first, then cutting them down to the
 * int range, so whole-number and real readers accept the same texts.
 */
#include "games/videopoker/model/entities/LenientNumber.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "platform/base/Text.hpp"

namespace games::videopoker::model::entities {

double LenientNumber::toReal(std::string_view text) {
  std::string_view number = platform::base::trim(text);
  if (number.starts_with('+')) number.remove_prefix(1);
  return platform::base::parseNumber<double>(number).value_or(0);
}

int LenientNumber::toInt(std::string_view text) { return clampToInt(toReal(text)); }

int LenientNumber::clampToInt(double value) {
  if (std::isnan(value)) return 0;
  constexpr double lowest = std::numeric_limits<int>::min();
  constexpr double highest = std::numeric_limits<int>::max();
  // Both ends are handled before the cast, because casting an out-of-range double to int is
  // undefined. In between, 3.9 gives 3 and -3.9 gives -3.
  if (value <= lowest) return std::numeric_limits<int>::min();
  if (value >= highest) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

}  // namespace games::videopoker::model::entities
