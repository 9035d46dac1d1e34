/*
 * Checks the ranking by writing spent amounts straight into the stage rows and reading back the
 * JSON list that `StageRanking::entries` builds. The fixture's own session is a player of stage 1
 * as well, so he counts beside those the tests add and is usually the one asking. Since the list
 * depends on who asks, each test names the asking account through `rankingFor`.
 */
#include "server/game/StageRanking.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "unit/server/game/StageFixture.hpp"

namespace server::game {
namespace {

// Rankings built from stored stage results: who is listed, in which order, with which ids.
class StageRankingTest : public test::StageFixture {
 protected:
  /** A player of stage 1 who has bet `spent` credits there; a social-network player when `facebookId` is set. */
  std::int64_t player(std::int64_t spent, const std::string& facebookId = "") {
    // The stage is unlocked before the amount is set, because `setSpent` updates a row and does
    // not insert one.
    auto made = facebookId.empty() ? accounts.create(accounts::AccountKind::Guest, std::nullopt)
                                   : accounts.create(accounts::AccountKind::Facebook, facebookId);
    EXPECT_TRUE(made);
    EXPECT_TRUE(accounts.unlockStage(made->id, 1, accounts::UNLOCK_PURCHASE));
    setSpent(made->id, spent);
    return made->id;
  }

  // An UPDATE that matches no row still succeeds, so the player must already have his row for
  // stage 1.
  void setSpent(std::int64_t userId, std::int64_t spent) {
    auto update = database.prepare("UPDATE user_stages SET gastoAcumulado = ? WHERE userId = ? AND stageId = 1");
    ASSERT_TRUE(update);
    update->bind(1, spent).bind(2, userId);
    ASSERT_TRUE(update->step());
  }

  // On error this returns a null JSON value, whose size is 0, so the size checks in the tests stop
  // before any entry is read.
  nlohmann::json rankingFor(std::int64_t userId) {
    auto list = StageRanking::entries(database, 1, userId);
    EXPECT_TRUE(list) << (list ? "" : list.error().message);
    return list ? *list : nlohmann::json();
  }

  static std::vector<int> values(const nlohmann::json& list) {
    std::vector<int> out;
    for (const auto& e : list) out.push_back(e["rankValue"].get<int>());
    return out;
  }
};

// The two tied players are sorted by id here, so the test does not rely on ids growing with each
// new account.
TEST_F(StageRankingTest, LeadersComeFirstAndTiesGoByTheLowerAccountId) {
  const auto first = player(500);
  const auto tiedA = player(300);
  const auto tiedB = player(300);
  const auto tiedLower = std::min(tiedA, tiedB);
  const auto tiedHigher = std::max(tiedA, tiedB);
  setSpent(session.accountId, 100);

  const auto list = rankingFor(session.accountId);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(values(list), (std::vector<int>{500, 300, 300, 100}));
  // Tied players do not share a position: amounts 500, 300, 300, 100 take positions 1, 2, 3, 4.
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]["rankPosition"], i + 1);
  // The order of the tie is the order of the account ids, seen from either tied player.
  EXPECT_EQ(rankingFor(tiedLower)[1]["idUser"], tiedLower);
  EXPECT_EQ(rankingFor(tiedHigher)[2]["idUser"], tiedHigher);
  EXPECT_EQ(rankingFor(first)[0]["idUser"], first);
}

// The three amounts fix the order: the other guest first, the social-network player second, the
// asking player last.
TEST_F(StageRankingTest, OnlyTheAskingPlayerGetsHisUserId) {
  player(900);
  player(800, "100200300");
  setSpent(session.accountId, 10);

  const auto list = rankingFor(session.accountId);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["idUser"], 0) << "another guest's id is his login name";
  EXPECT_FALSE(list[0].contains("fbRankData"));
  EXPECT_EQ(list[1]["idUser"], 0);
  EXPECT_EQ(list[1]["fbRankData"]["idFacebook"], "100200300") << "his picture is looked up by it";
  EXPECT_EQ(list[2]["idUser"], session.accountId);
}

// Were ENTRIES 10, twelve players would hold 1000 down to 989. The asking player with 5 is then
// thirteenth (ENTRIES + 3) but fills the tenth slot, which leaves nine leaders; the last of them,
// at index 8, has 992.
TEST_F(StageRankingTest, APlayerBelowTheLeadersTakesTheLastEntryAtHisOwnPosition) {
  for (int i = 0; i < StageRanking::ENTRIES + 2; ++i) player(1000 - i);
  setSpent(session.accountId, 5);

  const auto list = rankingFor(session.accountId);
  ASSERT_EQ(list.size(), static_cast<std::size_t>(StageRanking::ENTRIES));
  EXPECT_EQ(list.back()["idUser"], session.accountId);
  EXPECT_EQ(list.back()["rankPosition"], StageRanking::ENTRIES + 3);
  EXPECT_EQ(list[StageRanking::ENTRIES - 2]["rankValue"], 1000 - (StageRanking::ENTRIES - 2));
}

// The player with 0 is left out, which makes the list two long and not three; the asking player,
// also at 0, follows the one with 40 at position 2.
TEST_F(StageRankingTest, PlayersWhoBetNothingAreNotRankedButTheAskingOneIsListedLast) {
  player(0);
  player(40);
  const auto list = rankingFor(session.accountId);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]["idUser"], session.accountId);
  EXPECT_EQ(list[1]["rankPosition"], 2);
  EXPECT_EQ(list[1]["rankValue"], 0);
}

}  // namespace
}  // namespace server::game
