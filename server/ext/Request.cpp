#include "server/ext/Request.hpp"

#include <charconv>

#include "server/ext/ServerErrors.hpp"

namespace server::ext {

platform::base::Result<std::int64_t> Request::integer(std::size_t index, std::int64_t min, std::int64_t max) const {
  const std::string what = "parameter " + std::to_string(index + 1) + " of " + command;
  if (index >= params.size()) {
    return platform::base::Error{GENERAL_ERROR, what + " is missing"};
  }
  const std::string& text = params[index];
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) {
    return platform::base::Error{GENERAL_ERROR, what + " is not a whole number"};
  }
  if (value < min || value > max) {
    return platform::base::Error{GENERAL_ERROR, what + " is out of range"};
  }
  return value;
}

}  // namespace server::ext
