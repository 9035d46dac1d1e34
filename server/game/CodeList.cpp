#include "server/game/CodeList.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "platform/base/Text.hpp"

namespace server::game {

std::optional<std::vector<int>> CodeList::parse(std::string_view text) {
  std::vector<int> codes;
  if (text.empty()) return codes;
  codes.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1);
  const char* at = text.data();
  const char* const end = at + text.size();
  for (;;) {
    // As `parseNumber` reads each item: nothing but the number, no '+' and no blank.
    int value = 0;
    const auto read = std::from_chars(at, end, value);
    if (read.ec != std::errc()) return std::nullopt;
    codes.push_back(value);
    if (read.ptr == end) return codes;
    if (*read.ptr != ',') return std::nullopt;
    at = read.ptr + 1;
  }
}

std::string CodeList::join(const std::vector<int>& codes) {
  std::string text;
  text.reserve(codes.size() * 3);  // two digits and a comma each, mostly
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i) text += ',';
    platform::base::appendNumber(text, codes[i]);
  }
  return text;
}

}  // namespace server::game
