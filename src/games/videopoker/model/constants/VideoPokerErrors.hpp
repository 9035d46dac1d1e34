#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace games::videopoker::model::constants {

/**
 * Maps the error number that the game server puts into an answer's `_err` to a string-table key.
 * The string tables hold the text under the key and its title under the key + "_TITLE". The
 * server's numbers are not the client's codes of `framework::error::Errors` (only 14 agrees).
 */
class VideoPokerErrors {
 public:
  static constexpr std::size_t COUNT = 27;
  static const std::array<std::string_view, COUNT> CODES;

  /** A text shown to the player for a server error. */
  struct ServerError {
    std::string title;
    std::string text;
  };
  /** The string-table lookup: the text under a key, empty when the table has none. */
  using Lookup = std::function<std::string(const std::string& key)>;

  /** The key of server error number n; the empty key outside 0 to 26. */
  static std::string_view getKey(int n);

  /**
   * Title and text of an error answer: the table's texts of the key of `err` and of key + "_TITLE";
   * `errDescription` when the text is empty and "Error" when the title is. Numbers without a key
   * (0, 19 to 26 and every number outside the table) fall back the same way.
   */
  static ServerError describe(int err, std::string_view errDescription, const Lookup& getString);
  /** The same with the loaded string table (`LangParser`). */
  static ServerError describe(int err, std::string_view errDescription);
};

}  // namespace games::videopoker::model::constants
