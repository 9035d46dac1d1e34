/*
 * Checks the pay table that TableData holds as static state: prizes, the bet ladder, the
 * instructions and the wildcards. Before anything is parsed a placeholder stands in, and a
 * successful parse replaces it. A failed parse or a null document leaves the current table in
 * place, so a reader has a table at every point the tests look.
 */
#include "games/videopoker/model/serverdata/TableData.hpp"

#include <gtest/gtest.h>

#include "support/ProcessState.hpp"
#include "unit/games/videopoker/model/ModelFixtures.hpp"

namespace {

using games::videopoker::model::serverdata::TableData;

class TableDataTest : public ::testing::Test {
 protected:
  testsupport::ProcessStateGuard processState;
};

TEST_F(TableDataTest, PlaceholderShowsNoPrizesAndNoBets) {
  EXPECT_TRUE(TableData::getPrizeData().empty());
  EXPECT_TRUE(TableData::getBetLadder().empty());
  EXPECT_TRUE(TableData::getWildcards().empty());
  // The placeholder has nine pr elements, which getPrizeData does not count as prizes. It can be
  // drawn as a table while prizes, bets and wildcards stay empty.
  EXPECT_EQ(TableData::result().document_element().select_nodes("pr").size(), 9u);
}

TEST_F(TableDataTest, ReadsPrizesBetsAndInstructionsAtAnyDepth) {
  ASSERT_TRUE(TableData::parse(model_fixtures::text("paytable.xml")).ok());
  const auto prizes = TableData::getPrizeData();
  ASSERT_EQ(prizes.size(), 3u);
  EXPECT_STREQ(prizes[0].attribute("name").value(), "Jacks or Better");
  EXPECT_STREQ(prizes.back().attribute("name").value(), "Royal Flush") << "the last premio is the top prize";
  const auto ladder = TableData::getBetLadder();
  ASSERT_EQ(ladder.size(), 5u);
  // The ids count from 0, so the fifth step has id 4, while its text holds the bet itself, 5.
  EXPECT_STREQ(ladder[4].attribute("id").value(), "4");
  EXPECT_STREQ(ladder[4].child_value(), "5");
  EXPECT_EQ(TableData::getInstructions(), "<p>Jacks or better. <b>Aces</b> and jacks are wild.</p>");
}

TEST_F(TableDataTest, WildcardListsMarkFaceValues) {
  // Codes run through 13 ranks per suit, so rank r is wild where (code + 1) % 13 equals r. Rank 1
  // gives 0, 13, 26 and 39, and rank 11 gives 10, 23, 36 and 49. Kings, at offset 12, come out as
  // 0.
  const struct {
    const char* root;
    std::vector<int> wildCodes;
  } cases[] = {
      {"<t/>", {}},
      {"<t wildcard='1,11'/>", {0, 10, 13, 23, 26, 36, 39, 49}},    // aces and jacks
      {"<t wildcard='0'/>", {12, 25, 38, 51}},                      // kings
      {"<t wildcard=' 2 , 3 '/>", {1, 2, 14, 15, 27, 28, 40, 41}},  // blanks around items
      // Regression: an empty list or a trailing comma used to read as rank 0 and made kings wild.
      {"<t wildcard=''/>", {}},
      {"<t wildcard='2,'/>", {1, 14, 27, 40}},
      {"<t wildcard='x,2'/>", {1, 14, 27, 40}},  // a word names no rank either
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(TableData::parse(c.root).ok()) << c.root;
    std::vector<int> wild;
    // The loop starts one below and ends one above the valid codes 0 to 51. By the bare formula -1
    // would pass for a king and 52 for an ace, so both must be ruled out by range.
    for (int code = -1; code <= 52; ++code)
      if (TableData::isWildcard(code)) wild.push_back(code);
    EXPECT_EQ(wild, c.wildCodes) << c.root;
  }
}

TEST_F(TableDataTest, MalformedTableKeepsTheCurrentOne) {
  ASSERT_TRUE(TableData::parse(model_fixtures::text("paytable.xml")).ok());
  // Each text fails in its own way: empty, unclosed and no markup at all. After each one the three
  // prizes must still be there.
  for (const char* text : {"", "<tablaPremios><premio>", "not a table"}) {
    EXPECT_FALSE(TableData::parse(text).ok()) << text;
    EXPECT_EQ(TableData::getPrizeData().size(), 3u) << text;
  }
  TableData::setResult(nullptr);
  EXPECT_EQ(TableData::getPrizeData().size(), 3u);
}

}  // namespace
