// The zone's rankings from stored results: leaders by value, ties by account id, the asking player
// always listed at his own place, and each of the eight kinds reading its own results.

#include "server/zone/ZoneRankings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/accounts/AccountStore.hpp"
#include "server/core/FixedWallClock.hpp"
#include "server/game/HandStore.hpp"
#include "server/storage/Database.hpp"

namespace {

using nlohmann::json;
using server::accounts::AccountKind;
using server::zone::ZoneRankings;
using Kind = ZoneRankings::Kind;

// Works on the database without a zone: accounts come from the store, while winnings and hands are
// written straight into their tables.
class ZoneRankingsTest : public ::testing::Test {
 protected:
  ZoneRankingsTest()
      : database(server::storage::Database::openInMemory().value()),
        clock(1'700'000'000'000),
        accounts(database, clock) {
    EXPECT_TRUE(server::accounts::AccountStore::createSchema(database));
    EXPECT_TRUE(server::game::HandStore::createSchema(database));
  }

  // create() takes just the kind and the key, so the name needs a second step. An empty key is
  // passed on as no key at all.
  std::int64_t player(const std::string& name, AccountKind kind = AccountKind::Guest, std::string key = {}) {
    auto account = accounts.create(kind, key.empty() ? std::nullopt : std::optional(key));
    EXPECT_TRUE(account);
    account->nombre = name;
    EXPECT_TRUE(accounts.save(*account));
    return account->id;
  }
  // A failed assertion leaves this helper but not the test that called it.
  void exec(const std::string& sql) { ASSERT_TRUE(database.exec(sql)) << sql; }
  // Sets the amounts rather than adding to them, on every stage row the player has. Call it while
  // he has one stage, or each row gets the full amount.
  void won(std::int64_t id, int credits, int bet = 0) {
    exec("UPDATE user_stages SET gananciaAcumulada = " + std::to_string(credits) +
         ", gastoAcumulado = " + std::to_string(bet) + " WHERE userId = " + std::to_string(id));
  }
  // State 1 is a finished hand and state 0 one still being dealt. The prize is stored both as the
  // first and as the final one.
  void hand(std::int64_t id, int prize, int state = 1) {
    exec(
        "INSERT INTO vp_hands (userId, stageId, connectionId, serverRun, state, betId, bet, cards, deck, prizeId, "
        "prize, steps, "
        "finalPrize) VALUES (" +
        std::to_string(id) + ", 1, 1, 1, " + std::to_string(state) + ", 1, 5, '', '', 0, " + std::to_string(prize) +
        ", 0, " + std::to_string(prize) + ")");
  }
  // Joins name and place, as in "p1#1", so one comparison checks order and positions together.
  static std::vector<std::string> names(const json& list) {
    std::vector<std::string> out;
    for (const auto& e : list)
      out.push_back(e["nombre"].get<std::string>() + "#" + std::to_string(e["rankPosition"].get<int>()));
    return out;
  }

  server::storage::Database database;
  server::core::FixedWallClock clock;
  server::accounts::AccountStore accounts;
};

TEST_F(ZoneRankingsTest, LeadersComeByValueThenByLowerIdAndTheAskerIsAlwaysListed) {
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 7; ++i) ids.push_back(player("p" + std::to_string(i)));
  // By value this is p1, then p2 and p3 level at 300, p0, p4, p6, and p5 with nothing.
  const int credits[] = {100, 500, 300, 300, 50, 0, 10};
  for (int i = 0; i < 7; ++i) won(ids[i], credits[i]);
  // Works out which of the tied players has the lower id instead of relying on the order in which
  // ids were given.
  const auto lower = std::min(ids[2], ids[3]) == ids[2] ? "p2" : "p3";
  const auto higher = std::string(lower) == "p2" ? "p3" : "p2";

  auto top = ZoneRankings::global(database, ids[1], 5);
  ASSERT_TRUE(top) << top.error().message;
  // Tied players don't share a place: the lower id gets 2 and the higher one 3.
  EXPECT_EQ(names(*top),
            (std::vector<std::string>{"p1#1", std::string(lower) + "#2", std::string(higher) + "#3", "p0#4", "p4#5"}));
  EXPECT_EQ((*top)[0]["rankValue"], 500);
  EXPECT_EQ((*top)[0]["idUser"], ids[1]) << "the asker's own id";
  EXPECT_EQ((*top)[1]["idUser"], 0) << "no one else's";

  // Below the leaders, the asker takes the last entry at his own place; with nothing won, after all ranked.
  auto mine = ZoneRankings::global(database, ids[6], 3);
  ASSERT_TRUE(mine);
  // With room for three, the list is the two best and then p6, whose 10 credits put him sixth
  // overall.
  EXPECT_EQ(names(*mine).back(), "p6#6");
  EXPECT_EQ(mine->size(), 3u);
  auto nothing = ZoneRankings::global(database, ids[5], 5);
  ASSERT_TRUE(nothing);
  // Six players have won something, so the one without winnings is placed seventh.
  EXPECT_EQ(names(*nothing).back(), "p5#7");
  EXPECT_EQ(nothing->back()["rankValue"], 0);
}

TEST_F(ZoneRankingsTest, TheAskingGuestCarriesAnEmptySocialIdAndSocialPlayersTheirOwn) {
  const auto guest = player("guest");
  const auto social = player("friend", AccountKind::Facebook, "12345");
  const auto other = player("other");
  won(guest, 10);
  won(social, 20);
  won(other, 5);
  auto list = ZoneRankings::global(database, guest, 5);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3u);
  // The order is 20, 10, 5: the social player, the asking guest, and another guest, who has no
  // social record at all.
  EXPECT_EQ((*list)[0]["fbRankData"]["idFacebook"], "12345");
  EXPECT_EQ((*list)[1]["fbRankData"]["idFacebook"], "");
  EXPECT_FALSE((*list)[2].contains("fbRankData"));
}

TEST_F(ZoneRankingsTest, EachKindRanksByItsOwnStoredResults) {
  const auto a = player("a");
  const auto b = player("b");
  won(a, 900, 100);
  won(b, 100, 700);
  // Splits the two players so that each leads some kinds: a gets 10 points and b gets 40.
  exec("UPDATE users SET puntosExperiencia = CASE id WHEN " + std::to_string(a) + " THEN 10 ELSE 40 END");
  exec("UPDATE user_stages SET retosConseguidos = 2 WHERE userId = " + std::to_string(b));
  // Has to come after won(), which would otherwise write a's amounts into this second stage too.
  ASSERT_TRUE(accounts.unlockStage(a, 2, server::accounts::UNLOCK_LEVEL));
  // Three finished hands, two of them with a prize, give a the values 3 and 2. Player b has a
  // single hand, but its 400 is the biggest win.
  hand(a, 0);
  hand(a, 50);
  hand(a, 20);
  hand(a, 0, 0);  // still dealt: not played yet
  hand(b, 400);
  struct Case {
    Kind kind;
    std::string leader;
    int value;
  };
  for (const Case& c :
       {Case{Kind::CreditsWon, "a", 900}, Case{Kind::Experience, "b", 40}, Case{Kind::HandsPlayed, "a", 3},
        Case{Kind::WinningHands, "a", 2}, Case{Kind::ChallengesCompleted, "b", 2}, Case{Kind::StagesUnlocked, "a", 2},
        Case{Kind::CreditsBet, "b", 700}, Case{Kind::BiggestWin, "b", 400}}) {
    // Player a asks each time, so where b leads, the first entry isn't there merely because he is
    // the asker.
    auto list = ZoneRankings::ranking(database, c.kind, a);
    ASSERT_TRUE(list) << static_cast<int>(c.kind) << ": " << list.error().message;
    ASSERT_FALSE(list->empty()) << static_cast<int>(c.kind);
    EXPECT_EQ((*list)[0]["nombre"], c.leader) << static_cast<int>(c.kind);
    EXPECT_EQ((*list)[0]["rankValue"], c.value) << static_cast<int>(c.kind);
  }
}

}  // namespace
