// The zone's bonus slot spins: the server draws, charges the chosen bet or a free spin, pays in the
// same transaction, and refuses a spin it cannot charge without changing anything.

#include <gtest/gtest.h>

#include "server/accounts/Account.hpp"
#include "server/ext/ServerErrors.hpp"
#include "server/world/Levels.hpp"
#include "server/zone/BonusSlot.hpp"
#include "unit/server/game/ScriptedRandom.hpp"
#include "unit/server/zone/ZoneFixture.hpp"

namespace {

using server::accounts::Account;
using server::game::test::ScriptedRandom;
using server::test::jsonOf;
using server::zone::BonusSlot;

// Stops whose pay line is 7 7 7 (row 0), and one that pays nothing.
constexpr std::array<std::uint32_t, 3> kSevens{9, 22, 8};
// The first reel stops at 9 as in kSevens, so one seven alone on the pay line pays nothing.
constexpr std::array<std::uint32_t, 3> kNothing{9, 3, 7};

// Every accepted spin takes three scripted draws, one per reel, so a test stacks them before it
// asks for the spin.
class ZoneBonusGame : public server::test::ZoneFixture {
 protected:
  ZoneBonusGame() {
    // The zone shares this source with the fixture, so stops pushed later by stack() reach it.
    zone.setRandom(random);
    // A player whose timed free bonus was used a moment ago, of a level that opens every bet.
    Account a = account(guest);
    // Starting the wait now keeps the first spin from being a free one, which would spoil the
    // tests of what a bet costs.
    a.lastBonusAt = clock.nowSeconds();
    a.fichas = 10'000;
    a.puntosExperiencia = server::world::Levels::band(40).puntosDesde;
    EXPECT_TRUE(accounts.save(a));
  }
  void stack(const std::array<std::uint32_t, 3>& stops) {
    for (auto s : stops) random->push(s);
  }
  std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
};

TEST_F(ZoneBonusGame, APaidSpinCostsTheChosenBetAndPaysItsPrize) {
  stack(kNothing);
  // The parameters are the bet's index and the number of lines.
  auto answer = ok("playBonusGame", {"2", "1"});
  EXPECT_EQ(account(guest).fichas, 10'000 - 500) << "bet 2 costs 500";
  EXPECT_EQ(jsonOf(answer, "userStateData")["fichas"], 10'000 - 500);
  auto result = jsonOf(answer, "bonusGameResult");
  EXPECT_EQ(result["parameters"]["apuesta"], 4) << "the next spin's bet: the highest the level opens";
  EXPECT_EQ(result["parameters"]["lineasApostadas"], 1);
  EXPECT_TRUE(result["data"]["premios"].is_null());
  const auto& reels = result["data"]["estadoRodillos"];
  ASSERT_EQ(reels.size(), 3u);
  // The stop itself is the middle row: stop 9 shows the seven (figure 0) between its neighbours 8
  // and 10.
  EXPECT_EQ(reels[0]["figurasVisibles"], (nlohmann::json{BonusSlot::figureAt(0, 8), 0, BonusSlot::figureAt(0, 10)}));
  EXPECT_LT(reels[0]["spinTime"].get<double>(), reels[2]["spinTime"].get<double>());

  stack(kSevens);
  result = jsonOf(ok("playBonusGame", {"1", "1"}), "bonusGameResult");
  // Bet 1 costs 200 and three sevens pay 500 times the stake: 200 * 500 = 100,000.
  EXPECT_EQ(result["data"]["premios"], (nlohmann::json::array({{{"idCombi", 0}, {"premio", 200 * 500}}})));
  EXPECT_EQ(account(guest).fichas, 10'000 - 500 - 200 + 200 * 500);
}

// The server names each next spin's bet by the player's level: a lower bet is still taken (a result
// from before he rose), a higher one is refused.
TEST_F(ZoneBonusGame, TheBetOfTheNextSpinFollowsThePlayersLevel) {
  // The bet rises with level bands: 9 still gives bet 0 and 10 gives bet 1.
  EXPECT_EQ(BonusSlot::betFor(1), 0);
  EXPECT_EQ(BonusSlot::betFor(9), 0);
  EXPECT_EQ(BonusSlot::betFor(10), 1);
  EXPECT_EQ(BonusSlot::betFor(50), 4);
  EXPECT_EQ(BonusSlot::gameRecord(3)["result"]["parameters"]["apuesta"], 3);

  Account a = account(guest);
  a.puntosExperiencia = server::world::Levels::band(12).puntosDesde;
  ASSERT_TRUE(accounts.save(a));
  stack(kNothing);
  auto result = jsonOf(ok("playBonusGame", {"0", "1"}), "bonusGameResult");
  EXPECT_EQ(result["parameters"]["apuesta"], 1) << "level 12 plays bet 1 next";
  EXPECT_EQ(account(guest).fichas, 10'000 - 100) << "the bet sent is the one charged";
  EXPECT_EQ(refusal("playBonusGame", {"2", "1"}, guest), server::ext::GENERAL_ERROR) << "above the level's bet";
  EXPECT_EQ(account(guest).fichas, 10'000 - 100);
}

TEST_F(ZoneBonusGame, FreeSpinsComeFromTheDueTimeBonusThenTheStoredOnes) {
  Account a = account(guest);
  a.freeBonusGames = 1;
  // A wait of exactly BONUS_TIME already counts as due.
  a.lastBonusAt = clock.nowSeconds() - Account::BONUS_TIME;  // due now
  ASSERT_TRUE(accounts.save(a));

  stack(kSevens);
  auto state = jsonOf(ok("playBonusGame", {"4", "1"}), "userStateData");
  // The stake is bet 0's 100 credits although bet 4 was sent, so the prize is 50,000 and the
  // balance 60,000.
  EXPECT_EQ(account(guest).fichas, 10'000 + 100 * 500) << "a free spin stakes the first bet, whatever the bet";
  EXPECT_EQ(state["secondsToNextBonus"], Account::BONUS_TIME);
  // The stored spin is still there, because the due time bonus is used up first.
  EXPECT_EQ(state["freeBonusGames"], 1);

  stack(kNothing);
  // The first spin restarted the wait, so this one takes the stored spin, and the balance stays at
  // 60,000.
  state = jsonOf(ok("playBonusGame", {"4", "1"}), "userStateData");
  EXPECT_EQ(state["freeBonusGames"], 0);
  EXPECT_EQ(account(guest).fichas, 10'000 + 100 * 500);

  clock.advanceMs(Account::BONUS_TIME * 1000LL);
  stack(kNothing);
  state = jsonOf(ok("playBonusGame", {"0", "1"}), "userStateData");
  EXPECT_EQ(account(guest).fichas, 10'000 + 100 * 500) << "the server's clock made the bonus due again";
  // Neither a due bonus nor a stored spin is left, so bet 0 is charged: 60,000 - 100 = 59,900.
  stack(kNothing);
  ok("playBonusGame", {"0", "1"});
  EXPECT_EQ(account(guest).fichas, 10'000 + 100 * 500 - 100);
}

TEST_F(ZoneBonusGame, ASpinItCannotChargeOrReadIsRefusedAndChangesNothing) {
  Account a = account(guest);
  // One credit short of bet 2's price of 500.
  a.fichas = 499;
  ASSERT_TRUE(accounts.save(a));
  // Winning stops are queued on purpose: a spin drawn by mistake would show both in the call count
  // and in the balance.
  stack(kSevens);
  EXPECT_EQ(refusal("playBonusGame", {"2", "1"}, guest), server::ext::SALDO_INSUFICIENTE);
  for (const std::vector<std::string>& params : std::vector<std::vector<std::string>>{
           {"5", "1"}, {"-1", "1"}, {"x", "1"}, {"0", "0"}, {"0", "2"}, {"0"}, {"0", "1", "1"}}) {
    EXPECT_EQ(refusal("playBonusGame", params, guest), server::ext::GENERAL_ERROR) << params.size();
  }
  EXPECT_EQ(random->calls(), 0) << "nothing was drawn";
  EXPECT_EQ(account(guest).fichas, 499);
  EXPECT_EQ(account(guest).lastBonusAt, clock.nowSeconds());

  // A failed source deals nothing and charges nothing.
  random = std::make_shared<ScriptedRandom>();
  // The new source is empty, so its first draw fails. It has to be handed to the zone again, since
  // the zone still holds the old one with its three unused stops.
  zone.setRandom(random);
  EXPECT_EQ(refusal("playBonusGame", {"0", "1"}, guest), server::ext::GENERAL_ERROR);
  EXPECT_EQ(account(guest).fichas, 499);
  stack(kNothing);
  ok("playBonusGame", {"1", "1"});
  EXPECT_EQ(account(guest).fichas, 499 - 200) << "credits of the chosen bet pass the test";
}

}  // namespace
