/*
 * Turns the loosely typed data of an alert into text or a whole number by trying one held type
 * after another. The pointer form of any_cast gives null on a mismatch instead of throwing, so an
 * empty or unlisted value falls through to "" or 0.
 */
#include "games/videopokercontainer/view/commands/AlertData.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "framework/config/ConfigData.hpp"
#include "platform/base/Text.hpp"

namespace games::videopokercontainer::view::commands {

std::string alertText(const std::any& data) {
  if (const auto* text = std::any_cast<std::string>(&data)) return *text;
  if (const auto* text = std::any_cast<const char*>(&data)) return *text ? *text : "";
  if (const auto* number = std::any_cast<int>(&data)) return std::to_string(*number);
  if (const auto* number = std::any_cast<double>(&data)) return framework::config::ConfigValue(*number).text();
  if (const auto* json = std::any_cast<nlohmann::json>(&data)) {
    if (json->is_string()) return json->get<std::string>();
    if (json->is_null()) return "";
    return json->dump();
  }
  return "";
}

int alertWholeNumber(const std::any& data) {
  if (const auto* number = std::any_cast<int>(&data)) return *number;
  // The range test comes before the cast because casting NaN or a value beyond int is undefined:
  // 12.9 gives 12, -3.7 gives -3, and 3e9 gives 0.
  if (const auto* number = std::any_cast<double>(&data))
    return std::isfinite(*number) && std::fabs(*number) < 2147483647.0 ? static_cast<int>(*number) : 0;
  if (const auto* json = std::any_cast<nlohmann::json>(&data); json && json->is_number())
    return alertWholeNumber(std::any(json->get<double>()));
  // Text is trimmed before parsing, so " 7 " reads as 7, also when it arrives as a JSON string.
  return platform::base::parseNumber<int>(platform::base::trim(alertText(data))).value_or(0);
}

}  // namespace games::videopokercontainer::view::commands
