#include "games/videopoker/model/entities/LenientNumber.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "framework/tools/utils.hpp"

namespace games::videopoker::model::entities {

double LenientNumber::toReal(std::string_view text) {
  const std::string trimmed = framework::tools::utils::trim(text);
  std::string_view number = trimmed;
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) return 0;
  return value;
}

int LenientNumber::toInt(std::string_view text) { return clampToInt(toReal(text)); }

int LenientNumber::clampToInt(double value) {
  if (std::isnan(value)) return 0;
  constexpr double lowest = std::numeric_limits<int>::min();
  constexpr double highest = std::numeric_limits<int>::max();
  if (value <= lowest) return std::numeric_limits<int>::min();
  if (value >= highest) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

}  // namespace games::videopoker::model::entities
