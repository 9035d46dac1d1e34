/*
 * Checks how a server error number becomes the title and text a player sees. The number selects a
 * key, the key selects the text, and the key with _TITLE appended selects the title. Two tests
 * need no loaded language: one reads the keys directly, one passes its own lookup over a small
 * map. The last fills the process-wide language table and calls describe without a lookup.
 */
#include "games/videopoker/model/constants/VideoPokerErrors.hpp"

#include <map>

#include <gtest/gtest.h>

#include "framework/language/LangParser.hpp"

namespace {

using games::videopoker::model::constants::VideoPokerErrors;

// The entries under the empty key and _TITLE are bait: error 0 has an empty key, and looking it up
// anyway would show them instead of the server's text.
const std::map<std::string, std::string> table{
    {"SALDO_INSUFICIENTE", "No te quedan fichas"}, {"SALDO_INSUFICIENTE_TITLE", "Saldo"},
    {"PARTIDA_NOT_FOUND", "Partida perdida"},      {"", "text under the empty key"},
    {"_TITLE", "title under the empty key"},
};

std::string lookup(const std::string& key) {
  const auto it = table.find(key);
  // A missing key gives an empty string, which describe takes as no entry.
  return it == table.end() ? std::string() : it->second;
}

TEST(VideoPokerErrors, KeysFollowTheServerNumbers) {
  EXPECT_EQ(VideoPokerErrors::CODES.size(), 27u);
  EXPECT_EQ(VideoPokerErrors::getKey(2), "CONNECTION_LOST");
  EXPECT_EQ(VideoPokerErrors::getKey(14), "SALDO_INSUFICIENTE");
  EXPECT_EQ(VideoPokerErrors::getKey(18), "FACEBOOK_ERROR");
  // With 27 entries, 26 is the last index and 27 the first past the end; both must give an empty
  // key.
  for (int n : {-1, 0, 19, 26, 27, 1000}) EXPECT_EQ(VideoPokerErrors::getKey(n), "") << n;
}

TEST(VideoPokerErrors, DescribeFallsBackToTheServersDescription) {
  const struct {
    int err;
    const char* title;
    const char* text;
  } cases[] = {
      {14, "Saldo", "No te quedan fichas"},
      {16, "Error", "Partida perdida"},  // a text without a title
      {3, "Error", "from the server"},   // a key the table lacks
      {0, "Error", "from the server"},   // the empty key
      {22, "Error", "from the server"},
      {-5, "Error", "from the server"},  // outside the table: no index past its end
      {27, "Error", "from the server"},
      {2147483647, "Error", "from the server"},
  };
  for (const auto& c : cases) {
    const auto described = VideoPokerErrors::describe(c.err, "from the server", lookup);
    EXPECT_EQ(described.title, c.title) << c.err;
    EXPECT_EQ(described.text, c.text) << c.err;
  }
}

TEST(VideoPokerErrors, DescribeReadsTheLoadedStringTable) {
  ASSERT_TRUE(framework::language::LangParser::me()
                  .readTable(R"(<xliff><file><body>
                    <trans-unit resname="DUPLICATED_SECOND_HAND"><source>Mano repetida</source></trans-unit>
                    <trans-unit resname="DUPLICATED_SECOND_HAND_TITLE"><source>Aviso</source></trans-unit>
                  </body></file></xliff>)")
                  .ok());
  const auto described = VideoPokerErrors::describe(17, "duplicated");
  EXPECT_EQ(described.title, "Aviso");
  EXPECT_EQ(described.text, "Mano repetida");
  EXPECT_EQ(VideoPokerErrors::describe(15, "first hand open").text, "first hand open");
}

}  // namespace
