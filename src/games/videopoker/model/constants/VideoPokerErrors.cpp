/*
 * Turns a server error number into the title and text shown to the player. The number indexes a
 * fixed table of keys, the key is looked up once for the text and once with a suffix for the
 * title, and fallbacks fill whatever stays empty. The shorter describe only supplies the loaded
 * string table as the lookup, so the fallback rules live in one place.
 */
#include "games/videopoker/model/constants/VideoPokerErrors.hpp"

#include "framework/language/LangParser.hpp"

namespace games::videopoker::model::constants {

// An entry's position is its error number, so SALDO_INSUFICIENTE is 14; inserting or removing a
// line renumbers all that follow.
const std::array<std::string_view, VideoPokerErrors::COUNT> VideoPokerErrors::CODES{
    "",
    "NO_ERROR",
    "CONNECTION_LOST",
    "GENERAL_ERROR",
    "LOGIN_ERROR",
    "USER_NOT_FOUND",
    "DATABASE_ERROR",
    "UNKNOWN_SOURCE",
    "WS_ERROR",
    "ROOM_DOESNT_EXIST",
    "POKER_ENGINE_ERROR",
    "PARSING_XML",
    "WSMJ_SESSION_TIMEOUT",
    "GENERAL_WSMJ_ERROR",
    "SALDO_INSUFICIENTE",
    "FIRST_HAND_NOT_TERMINATED",
    "PARTIDA_NOT_FOUND",
    "DUPLICATED_SECOND_HAND",
    "FACEBOOK_ERROR",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

std::string_view VideoPokerErrors::getKey(int n) {
  // Tested while still signed: -1 cast to std::size_t would become a huge index.
  if (n < 0 || n >= static_cast<int>(COUNT)) return {};
  return CODES[static_cast<std::size_t>(n)];
}

VideoPokerErrors::ServerError VideoPokerErrors::describe(int err, std::string_view errDescription,
                                                         const Lookup& getString) {
  const std::string key(getKey(err));
  // The empty key has no texts of its own; asking the table for "" or "_TITLE" would be a guess.
  std::string text = key.empty() || !getString ? std::string() : getString(key);
  std::string title = key.empty() || !getString ? std::string() : getString(key + "_TITLE");
  if (text.empty()) text = std::string(errDescription);
  if (title.empty()) title = "Error";
  return {std::move(title), std::move(text)};
}

VideoPokerErrors::ServerError VideoPokerErrors::describe(int err, std::string_view errDescription) {
  return describe(err, errDescription,
                  [](const std::string& key) { return framework::language::LangParser::me().getString(key); });
}

}  // namespace games::videopoker::model::constants
