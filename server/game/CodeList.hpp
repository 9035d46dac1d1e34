#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server::game {

/** Lists of whole numbers written as text joined by "," (card codes, decks), as requests and storage carry them. */
class CodeList {
 public:
  /** The numbers of "12,5,0"; the empty text is the empty list; none when any item is not a plain number. */
  static std::optional<std::vector<int>> parse(std::string_view text);
  static std::string join(const std::vector<int>& codes);
};

}  // namespace server::game
