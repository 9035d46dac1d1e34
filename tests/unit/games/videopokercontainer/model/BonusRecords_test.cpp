/*
 * Builds the container's bonus, ranking, notification and alert records from server JSON or plain
 * values and reads them back through their getters. Most records are built once from full data and
 * again from missing or malformed data, which pins the defaults callers can rely on. The ranking
 * texts also depend on the string table and current language held by the shared LangParser, so
 * their fixture loads the table first and clears the language afterwards. Due dates are checked
 * separately, with the language passed in as an argument.
 */
#include <gtest/gtest.h>

#include "framework/language/LangParser.hpp"
#include "games/videopokercontainer/model/VideoPokerAlertData.hpp"
#include "games/videopokercontainer/model/VideoPokerBonusDailyData.hpp"
#include "games/videopokercontainer/model/VideoPokerBonusData.hpp"
#include "games/videopokercontainer/model/VideoPokerNotificationList.hpp"
#include "games/videopokercontainer/model/VideoPokerRankData.hpp"
#include "unit/games/videopoker/model/ModelFixtures.hpp"

namespace {

using namespace games::videopokercontainer::model;
using framework::language::LangParser;
using nlohmann::json;

TEST(VideoPokerBonusData, KeepsTheGameAndReplacesOnlyItsResult) {
  VideoPokerBonusData bonus(model_fixtures::json("bonus_game.json"));
  EXPECT_EQ(bonus.type(), "BonusTimeGame_Slot");
  EXPECT_EQ(bonus.data()["coste"][2], 200);
  EXPECT_EQ(bonus.result()["data"]["premios"][0]["premio"], 1000);
  // Only the result is swapped: the type and the two-row prize table come from the original game
  // and must survive. The null prize list is stored as null, not dropped.
  bonus.updateResult({{"parameters", {{"apuesta", 2}}}, {"data", {{"premios", nullptr}}}});
  EXPECT_EQ(bonus.type(), "BonusTimeGame_Slot");
  EXPECT_EQ(bonus.data()["tablaPremios"].size(), 2u);
  EXPECT_TRUE(bonus.result()["data"]["premios"].is_null());
  EXPECT_EQ(VideoPokerBonusData(json()).type(), "");
}

TEST(VideoPokerBonusDailyData, ReadsTodaysRewardFromTheFirstItem) {
  VideoPokerBonusDailyData daily(model_fixtures::json("daily_bonus.json"));
  EXPECT_EQ(daily.idBonus(), 77);
  EXPECT_EQ(daily.idCiclo(), 3);
  EXPECT_EQ(daily.currentDay(), 0);
  EXPECT_EQ(daily.currentAmmount(), 2500);
  EXPECT_EQ(daily.currentItemType(), "FREE_CREDITS");
  EXPECT_EQ(daily.dailyOfferID(), -1) << "never set";
  daily.setDailyOfferID(31);
  EXPECT_EQ(daily.dailyOfferID(), 31);

  // An empty item list and a value that is no list both read as amount 0, so a bad reply does not
  // throw.
  const VideoPokerBonusDailyData empty(json{{"idBonus", 5}, {"dailyBonusItems", json::array()}});
  EXPECT_EQ(empty.currentAmmount(), 0);
  EXPECT_EQ(empty.currentItemType(), "");
  EXPECT_EQ(VideoPokerBonusDailyData(json{{"idBonus", 5}, {"dailyBonusItems", "oops"}}).currentAmmount(), 0);
}

class VideoPokerRankDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LangParser::me().readTable(model_fixtures::text("strings_en.xml")).ok());
    LangParser::me().setCurrentLanguage("en");
  }
  // The parser outlives the test, so its language is cleared for the tests that follow.
  void TearDown() override { LangParser::me().setCurrentLanguage(""); }
};

TEST_F(VideoPokerRankDataTest, BuildsThePrizeAndTheDueDateTexts) {
  const VideoPokerRankData promo(model_fixtures::json("ranking_promo.json"));
  EXPECT_EQ(promo.type(), "4");
  EXPECT_EQ(promo.ammount(), "500\u00a0$");
  EXPECT_EQ(promo.dueDate(), "9/17 11:15 CET");

  // A text amount is shown as it came, "2.000", while a number is printed without separators,
  // "2000".
  VideoPokerRankData unknownUnit(json{{"amount", "2.000"}, {"rankValueUnit", "GEMS"}, {"dueDate", 0}});
  EXPECT_EQ(unknownUnit.ammount(), "2.000") << "a unit the tables lack adds nothing";
  VideoPokerRankData wordUnit(json{{"amount", 2000}, {"rankValueUnit", "COINS"}, {"dueDate", 0}});
  EXPECT_EQ(wordUnit.ammount(), "2000 coins") << "a word stands apart from the amount";

  // A null record falls back to fixed texts, including a due date that is not run through the
  // formatter.
  const VideoPokerRankData none(json(nullptr));
  EXPECT_EQ(none.type(), "1");
  EXPECT_EQ(none.ammount(), "1.000.000");
  EXPECT_EQ(none.dueDate(), "17/09 12:00GMT");
}

TEST(VideoPokerRankData, DueDatesReadInCentralEuropeanTime) {
  const struct {
    double ms;
    const char* language;
    const char* expected;
  } cases[] = {
      {1789628700000, "en", "9/17 9:05 CET"},  // 07:05 UTC, summer time
      {1789628700000, "pt", "17/9 9:05 CET"},
      {1789628700000, "es", "17/9 9:05 CET"},
      {1768042800000, "en", "1/10 12:00 CET"},  // 11:00 UTC, winter time
      {1768043400000, "de", "10/1 12:10 CET"},
      {1774745940000, "en", "3/29 1:59 CET"},  // the last minute before summer time
      {1774746000000, "en", "3/29 3:00 CET"},
      {1792889940000, "en", "10/25 2:59 CET"},  // the last minute of summer time
      {1792890000000, "en", "10/25 2:00 CET"},
      {1798759800000, "fr", "1/1 0:30 CET"},  // the new year begins an hour early
  };
  // 07:05 UTC in summer is two hours behind, giving 9:05; 11:00 UTC in winter gives 12:00. Minutes
  // are padded but hours are not, English puts the month first, and the label stays CET all year.
  // Across the spring change 1:59 is followed by 3:00, and in autumn 2:59 by 2:00.
  for (const auto& c : cases)
    EXPECT_EQ(VideoPokerRankData::formatDueDate(c.ms, c.language), c.expected) << c.ms << " " << c.language;
  // A value too large for a date is replaced by 0, which is 1:00 on 1 January in winter time.
  EXPECT_EQ(VideoPokerRankData::formatDueDate(1e300, "en"), "1/1 1:00 CET") << "out of range reads as the epoch";
}

TEST(VideoPokerNotificationList, IsFirstInFirstOut) {
  VideoPokerNotificationList list;
  list.shift();  // harmless when empty
  for (const char* type : {"shop", "rank", "shop"}) list.push({{"type", type}, {"imageURL", "img_$1.png"}});
  // Removes the oldest entry, the first "shop". The equal one pushed last stays, as duplicates are
  // not merged.
  list.shift();
  ASSERT_EQ(list.length(), 2);
  EXPECT_EQ(list.items()[0]["type"], "rank");
  EXPECT_EQ(list.items()[1]["type"], "shop");
}

TEST(VideoPokerAlertData, DefaultsToNoContentAndNoCallback) {
  const VideoPokerAlertData alert("error", "Error");
  EXPECT_EQ(alert.type(), "error");
  EXPECT_EQ(alert.title(), "Error");
  EXPECT_EQ(alert.content(), "");
  EXPECT_FALSE(alert.callback());
}

}  // namespace
