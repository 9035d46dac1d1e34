#include "server/game/CodeList.hpp"

#include <algorithm>

#include "platform/base/Text.hpp"

namespace server::game {

std::optional<std::vector<int>> CodeList::parse(std::string_view text) {
  std::vector<int> codes;
  if (text.empty()) return codes;
  codes.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1);
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const auto value = platform::base::parseNumber<int>(item);
    if (!value) return std::nullopt;
    codes.push_back(*value);
    if (comma == std::string_view::npos) return codes;
    start = comma + 1;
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
