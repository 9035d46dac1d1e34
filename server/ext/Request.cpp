/*
 * Reads one request parameter as a bounded number, checking presence, form and range in that
 * order, so the error tells which one failed.
 */
#include "server/ext/Request.hpp"

#include "platform/base/Text.hpp"
#include "server/ext/ServerErrors.hpp"

namespace server::ext {

platform::base::Result<std::int64_t> Request::integer(std::size_t index, std::int64_t min, std::int64_t max) const {
  // Messages count from 1: index 0 is "parameter 1".
  const std::string what = "parameter " + std::to_string(index + 1) + " of " + command;
  if (index >= params.size()) {
    return platform::base::Error{GENERAL_ERROR, what + " is missing"};
  }
  const std::string& text = params[index];
  const auto read = platform::base::parseNumber<std::int64_t>(text);
  if (!read) {
    return platform::base::Error{GENERAL_ERROR, what + " is not a whole number"};
  }
  const std::int64_t value = *read;
  // Both bounds are themselves allowed values.
  if (value < min || value > max) {
    return platform::base::Error{GENERAL_ERROR, what + " is out of range"};
  }
  return value;
}

}  // namespace server::ext
