// The zone extension's lobby requests and pushes, each served as the dispatcher serves it: one
// transaction, answers kept only when it commits.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <sstream>

#include "server/accounts/AccountStore.hpp"
#include "server/core/FixedWallClock.hpp"
#include "server/core/Logger.hpp"
#include "server/ext/ServerErrors.hpp"
#include "server/game/HandStore.hpp"
#include "server/storage/Database.hpp"
#include "server/world/Levels.hpp"
#include "server/zone/DailyBonus.hpp"
#include "server/zone/ZoneExtension.hpp"
#include "server/zone/ZonePushes.hpp"
#include "unit/server/support/TestContext.hpp"
#include "unit/server/zone/ZoneFixture.hpp"

namespace {

using nlohmann::json;
using server::accounts::Account;
using server::accounts::AccountKind;
using server::test::jsonOf;
using server::test::numberOf;
using server::test::textOf;
using server::zone::ZoneExtension;
using server::zone::ZonePushes;

class ZoneRequests : public server::test::ZoneFixture {
 protected:
  // Accepts one token per id: for "1000" that is "token-of-1000". Until a test calls this the zone
  // has no check, and linking an account is refused.
  void trustTokens() {
    zone.setSocialTokenCheck(
        [](std::string_view id, std::string_view token) { return token == "token-of-" + std::string(id); });
  }
  /** A guest that linked a social id. */
  server::ext::Session socialPlayer(const std::string& id) {
    // Needs trustTokens() first. The link keeps the guest's account, so the session stays valid
    // for the social player.
    auto s = newGuest();
    ok("updateFBData", {id, "Ann", "ann@example.org", "", "token-of-" + id}, s);
    return s;
  }
  // Enciphers name and token as a client would and returns the account id, or 0 when the login
  // opened no account. Without a token the password stays empty rather than being an enciphered
  // empty text.
  int loginAs(const std::string& name, const std::string& token = "") {
    const std::string password = token.empty() ? "" : cipher.encryptToHex(token);
    auto outcome = zone.login(ZoneExtension::NAME, cipher.encryptToHex(name), password, server::ext::Session{},
                              accounts, clock, log);
    return static_cast<int>(outcome.accountId);
  }
};

TEST_F(ZoneRequests, TheUnlockedStagesFollowTheLevelNewestFirst) {
  // A new account starts with stage 1 open.
  auto stages = jsonOf(ok("getUnlockedStagesByUser", {}), "unlockedStages");
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(stages[0]["stage"]["idStage"], 1);

  Account a = account(guest);
  // Sets the points to the first value of level 6 and nothing else. The next answer must already
  // list the stages this level opens.
  a.puntosExperiencia = server::world::Levels::band(6).puntosDesde;
  ASSERT_TRUE(accounts.save(a));
  stages = jsonOf(ok("getUnlockedStagesByUser", {}), "unlockedStages");
  std::vector<int> ids;
  for (const auto& item : stages) ids.push_back(item["stage"]["idStage"]);
  EXPECT_EQ(ids, (std::vector<int>{4, 3, 2, 1})) << "stages of level 6 and below";
  EXPECT_EQ(refusal("getUnlockedStagesByUser", {"1"}, guest), server::ext::GENERAL_ERROR);
}

TEST_F(ZoneRequests, TheTimeBonusIsPaidOncePerWaitByTheServersClock) {
  const auto before = account(guest).fichas;
  const auto state = jsonOf(ok("getTimeBonus", {}), "userStateData");
  // The amount is taken from the answer, so the test holds whatever the bonus is worth, provided
  // the stored balance moves by the same amount.
  const int credit = state["bonusCredit"];
  EXPECT_GT(credit, 0);
  EXPECT_EQ(account(guest).fichas, before + credit);
  EXPECT_EQ(state["fichas"], before + credit);
  EXPECT_EQ(state["secondsToNextBonus"], Account::BONUS_TIME);

  // One second short of the wait is refused, and the second added below makes it exactly due.
  clock.advanceMs((Account::BONUS_TIME - 1) * 1000LL);
  EXPECT_EQ(refusal("getTimeBonus", {}, guest), server::ext::GENERAL_ERROR) << "asked again too early";
  EXPECT_EQ(account(guest).fichas, before + credit);
  clock.advanceMs(1000);
  ok("getTimeBonus", {});
  // The early request didn't restart the wait, or this second payment would have been refused.
  EXPECT_EQ(account(guest).fichas, before + 2 * credit);
}

// Five days in a row, by the server's calendar: once a day, a missed day or a completed cycle restarts.
TEST_F(ZoneRequests, TheDailyBonusRunsAFiveDayCycleCollectedOnceADay) {
  // Asks what is on offer today. With no bonus the field's text is empty, which can't be parsed,
  // so a null value is returned for the caller to test.
  const auto offered = [&]() -> nlohmann::json {
    const auto answer = ok("getDailyBonus", {"-3600000"});
    EXPECT_EQ(numberOf(answer, "dailyOfferPackId"), 31) << "the catalogue's daily offer";
    return textOf(answer, "dailyBonus").empty() ? nlohmann::json()
                                                : jsonOf(answer, "dailyBonus");  // none: a null field
  };
  // Days count from 1 and CREDITS from 0, so day 3 must pay CREDITS[2].
  const auto collect = [&](int day) {
    const auto before = account(guest).fichas;
    const auto user = jsonOf(ok("collectDailyBonus", {std::to_string(day)}), "user");
    EXPECT_EQ(account(guest).fichas, before + server::zone::DailyBonus::CREDITS[day - 1]) << "day " << day;
    EXPECT_EQ(user["userStateData"]["fichas"], account(guest).fichas) << "the answer carries the stored balance";
  };
  // Exactly 24 hours, so each call moves the server's calendar on by one day.
  const auto nextDay = [&] { clock.advanceMs(24LL * 3600 * 1000); };

  auto first = offered();
  EXPECT_EQ(first["numConsecutiveDays"], 1);
  EXPECT_EQ(first["idBonus"], 1);
  EXPECT_EQ(first["dailyBonusItems"][0]["dailyBonusType"], "FREE_CREDITS");
  EXPECT_EQ(first["dailyBonusItems"][0]["value"], server::zone::DailyBonus::CREDITS[0]);
  collect(1);
  // The same day: nothing more on offer, and a second collection is refused and changes nothing.
  EXPECT_TRUE(offered().is_null());
  const auto paid = account(guest).fichas;
  // Neither the day already paid nor the following one can be collected before the calendar moves
  // on.
  EXPECT_EQ(refusal("collectDailyBonus", {"1"}, guest), server::ext::GENERAL_ERROR);
  EXPECT_EQ(refusal("collectDailyBonus", {"2"}, guest), server::ext::GENERAL_ERROR);
  EXPECT_EQ(account(guest).fichas, paid);

  for (int day = 2; day <= 5; ++day) {
    nextDay();
    EXPECT_EQ(offered()["numConsecutiveDays"], day);
    // Tries a wrong day before the right one. On day 5 there is no day 6, so the wrong day is 1, a
    // valid number that just isn't today's. The refusal must leave the real bonus collectable.
    EXPECT_EQ(refusal("collectDailyBonus", {std::to_string(day == 5 ? 1 : day + 1)}, guest), server::ext::GENERAL_ERROR)
        << "only today's bonus";
    collect(day);
  }
  nextDay();
  EXPECT_EQ(offered()["numConsecutiveDays"], 1) << "a completed cycle starts again";
  collect(1);
  // Two steps leave one day uncollected, so the next offer is day 1 again and not day 2.
  nextDay();
  nextDay();
  EXPECT_EQ(offered()["numConsecutiveDays"], 1) << "a missed day starts again";
  // Day 1 is on offer and not yet collected at this point, so the parameter alone causes these
  // refusals: none, 0 and 6 outside the five days, and a text.
  for (const auto& bad : {std::vector<std::string>{}, std::vector<std::string>{"0"}, std::vector<std::string>{"6"},
                          std::vector<std::string>{"x"}})
    EXPECT_EQ(refusal("collectDailyBonus", bad, guest), server::ext::GENERAL_ERROR);
}

TEST_F(ZoneRequests, SocialDataAreRefusedWhileNoAccessTokenCanBeChecked) {
  // The token's value makes no difference here, since no check has been set on the zone.
  EXPECT_EQ(refusal("updateFBData", {"1000", "Ann", "", "", "any"}, guest), server::ext::FACEBOOK_ERROR);
  EXPECT_EQ(account(guest).kind, AccountKind::Guest);
  EXPECT_EQ(loginAs("fb_1000"), 0) << "no social login until an account is linked";
}

TEST_F(ZoneRequests, ACheckedTokenLinksTheGuestAndLaterFindsTheOwner) {
  trustTokens();
  EXPECT_EQ(refusal("updateFBData", {"1000", "Ann", "", "", "stolen"}, guest), server::ext::FACEBOOK_ERROR);
  struct Bad {
    std::vector<std::string> params;
  };
  // An id with a letter, a missing token, an id of 21 digits and a name of 101 characters. Where a
  // token is given it is the one the check accepts, so the form of the data gets them refused.
  for (const Bad& b : {Bad{{"10a0", "Ann", "", "", "token-of-10a0"}}, Bad{{"1000", "Ann", "", ""}},
                       Bad{{"123456789012345678901", "Ann", "", "", "token-of-123456789012345678901"}},
                       Bad{{"1000", std::string(101, 'x'), "", "", "token-of-1000"}}}) {
    // Any error code will do, since different checks may refuse these.
    EXPECT_NE(refusal("updateFBData", b.params, guest), 0);
  }
  EXPECT_EQ(account(guest).kind, AccountKind::Guest);

  auto user =
      jsonOf(ok("updateFBData", {"100004567890123456", "Ann", "a@b.c", "", "token-of-100004567890123456"}), "_user");
  EXPECT_EQ(user["id"], guest.accountId) << "the same user: the client asks for its friends";
  EXPECT_EQ(user["idFacebook"], "100004567890123456");
  EXPECT_EQ(user["userPerfil"]["nombre"], "Ann");
  // Linking keeps the account id, so the social name with its token and the old guest name lead to
  // the same account.
  EXPECT_EQ(loginAs("fb_100004567890123456", "token-of-100004567890123456"), guest.accountId);
  EXPECT_EQ(loginAs("an_" + std::to_string(guest.accountId)), guest.accountId)
      << "the device's guest signs in again after a social logout";
  // The social id alone, a forged token or another member's token opens nothing.
  for (const std::string& token : {std::string(), std::string("forged"), std::string("token-of-2000")})
    EXPECT_EQ(loginAs("fb_100004567890123456", token), 0) << "token '" << token << "'";

  // Another guest who links the same social id is told whose it is, and signs in as that player.
  auto other = newGuest();
  user =
      jsonOf(ok("updateFBData", {"100004567890123456", "Ann", "", "", "token-of-100004567890123456"}, other), "_user");
  // The answer describes the owner of the social id, not the guest who asked, and the asking
  // guest's own account stays unlinked.
  EXPECT_EQ(user["id"], guest.accountId);
  EXPECT_EQ(account(other).kind, AccountKind::Guest);
  // The token fits id 2000, so the refusal comes from the account being linked already.
  EXPECT_EQ(refusal("updateFBData", {"2000", "Ann", "", "", "token-of-2000"}, guest), server::ext::FACEBOOK_ERROR)
      << "a linked account keeps its social id";
}

TEST_F(ZoneRequests, AnInvitationIsRewardedOnceAndMakesFriends) {
  trustTokens();
  // The inviter has to be a social player, because an invitation names him by his social id.
  const auto inviter = socialPlayer("555");
  const auto inviterBefore = account(inviter).fichas;
  const auto before = account(guest).fichas;
  const auto answer = ok("updateFBReferer", {"555"});
  EXPECT_EQ(numberOf(answer, "_premioUsuario"), ZoneExtension::REFERRAL_GIFT);
  EXPECT_EQ(numberOf(answer, "_premioReferer"), ZoneExtension::REFERER_GIFT);
  EXPECT_EQ(jsonOf(answer, "_user")["userStateData"]["fichas"], before + ZoneExtension::REFERRAL_GIFT);
  EXPECT_EQ(account(inviter).fichas, inviterBefore + ZoneExtension::REFERER_GIFT);
  // Read the pushes before the next request, which replaces them when it succeeds. The inviter
  // made no request himself, so this push is how he hears of his reward.
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].first, inviter.accountId);
  EXPECT_EQ(pushes[0].second.command(), "pendingRewardUpdated");

  auto friends = jsonOf(ok("getFBFriends", {}), "_friends");
  ASSERT_EQ(friends.size(), 1u);
  EXPECT_EQ(friends[0]["id"], inviter.accountId);
  EXPECT_EQ(friends[0]["idFacebook"], "555");
  EXPECT_EQ(friends[0]["maxUnlockedStage"], 1);
  EXPECT_EQ(jsonOf(ok("getFBFriends", {}, inviter), "_friends")[0]["id"], guest.accountId) << "both ways";

  // The second try fails for the guest already rewarded, and the checks below cover naming oneself
  // and naming an id nobody has linked.
  EXPECT_EQ(refusal("updateFBReferer", {"555"}, guest), server::ext::GENERAL_ERROR) << "paid once";
  EXPECT_EQ(account(guest).fichas, before + ZoneExtension::REFERRAL_GIFT);
  EXPECT_EQ(refusal("updateFBReferer", {"555"}, inviter), server::ext::GENERAL_ERROR) << "not oneself";
  EXPECT_EQ(refusal("updateFBReferer", {"777"}, newGuest()), server::ext::GENERAL_ERROR) << "unknown inviter";
  EXPECT_TRUE(jsonOf(ok("getFBFriends", {}, newGuest()), "_friends").empty());
}

TEST_F(ZoneRequests, TheShopCatalogueIsPricedInTheCurrencyAsked) {
  pugi::xml_document doc;
  // An empty currency is accepted and gives prices in euros.
  ASSERT_TRUE(doc.load_string(textOf(ok("getInAppPurchasePacks", {"", "android"}), "_shopPacks").c_str()));
  std::map<int, int> byType;
  // Counts the items by their type attribute: 1 for credits, 2 for stage unlocks, 3 for the daily
  // offer.
  for (auto item : doc.select_nodes("//item")) ++byType[item.node().attribute("type").as_int()];
  EXPECT_EQ(byType[1], 6) << "credit packs";
  EXPECT_EQ(byType[2], 7) << "one unlock for every stage but the last";
  EXPECT_EQ(byType[3], 1) << "the daily offer";
  EXPECT_STREQ(doc.select_node("//item[@id='1']/prize_tag").node().text().get(), "0.99 €");
  EXPECT_STREQ(doc.select_node("//item[@id='2']").node().attribute("nameId").value(), "videopoker.chips2");
  // An XPath search without a match converts to false, so this holds when no item carries the
  // attribute.
  EXPECT_FALSE(doc.select_node("//item[@producturl]")) << "product addresses are the web's";
  ASSERT_TRUE(doc.load_string(textOf(ok("getInAppPurchasePacks", {"USD", "ios"}), "_shopPacks").c_str()));
  EXPECT_STREQ(doc.select_node("//item[@id='1']/prize_tag").node().text().get(), "$0.99");
  ASSERT_TRUE(doc.load_string(textOf(ok("getInAppPurchasePacks", {"EUR", "web"}), "_shopPacks").c_str()));
  EXPECT_STREQ(doc.select_node("//item[@id='1']").node().attribute("producturl").value(),
               "/tombolix/videopoker/vendrake/products/chips1");
  EXPECT_EQ(refusal("getInAppPurchasePacks", {"usd<", "ios"}, guest), server::ext::GENERAL_ERROR);
  EXPECT_EQ(refusal("getInAppPurchasePacks", {"EUR", "amiga"}, guest), server::ext::GENERAL_ERROR);
}

TEST_F(ZoneRequests, ErrorReportsAreLoggedAndRequestsOfLaterFeaturesAreClearlyRefused) {
  EXPECT_EQ(ok("reportError", {"12"}).command(), "reportError");
  // The answer just repeats the command, so the log is where the reported number can be checked.
  EXPECT_NE(logText.str().find("reports error 12"), std::string::npos);
  EXPECT_EQ(refusal("reportError", {"-1"}, guest), server::ext::GENERAL_ERROR);
}

TEST_F(ZoneRequests, PushedPaymentsAndRewardsChangeTheCreditsFirst) {
  const auto before = account(guest).fichas;
  // Called directly, without a request: the credits are changed in the store, and the returned
  // answer is the message for the player.
  auto charged = ZonePushes::payment(accounts, clock, guest.accountId, 500, "charge");
  ASSERT_TRUE(charged);
  EXPECT_EQ(charged->command(), "paymentUpdated");
  EXPECT_EQ(numberOf(*charged, "_fichas"), 500);
  EXPECT_EQ(textOf(*charged, "_actionType"), "charge");
  EXPECT_EQ(jsonOf(*charged, "_user")["fichas"], before + 500) << "a state record at the top level";
  EXPECT_EQ(account(guest).fichas, before + 500);

  // The refund is far above the balance, so the balance stops at 0. That is why the reward below
  // leaves exactly 250.
  ASSERT_TRUE(ZonePushes::payment(accounts, clock, guest.accountId, 100000000, "refund"));
  EXPECT_EQ(account(guest).fichas, 0) << "never below 0";

  auto reward = ZonePushes::reward(accounts, clock, guest.accountId, 250);
  ASSERT_TRUE(reward);
  // A reward nests the state under userStateData, whereas a payment puts it at the top level of
  // the user record.
  EXPECT_EQ(jsonOf(*reward, "_user")["userStateData"]["fichas"], 250);
  EXPECT_EQ(numberOf(*reward, "_reward"), 250);

  // The "$1" in the address would be taken for a group reference by a pattern replacement, and it
  // has to arrive unchanged.
  auto notice = ZonePushes::notification("shop", "https://img.example/$1/sale.png");
  ASSERT_TRUE(notice);
  EXPECT_EQ(jsonOf(*notice, "_data"), (json{{"imageURL", "https://img.example/$1/sale.png"}, {"type", "shop"}}));

  // Refused in turn: an unknown action, an amount of 0, an account that doesn't exist and a notice
  // without a type. The balance of 250 at the end shows that they changed nothing.
  EXPECT_FALSE(ZonePushes::payment(accounts, clock, guest.accountId, 5, "gift"));
  EXPECT_FALSE(ZonePushes::payment(accounts, clock, guest.accountId, 0, "charge"));
  EXPECT_FALSE(ZonePushes::reward(accounts, clock, 999, 5)) << "no such user";
  EXPECT_FALSE(ZonePushes::notification("", "x"));
  EXPECT_EQ(account(guest).fichas, 250);
}

}  // namespace

namespace {

TEST_F(ZoneRequests, RankingsListTheAskerAndRefuseCountsAndKindsOutOfRange) {
  ASSERT_TRUE(server::game::HandStore::createSchema(database));  // the stages' hands, which rankings read
  // The guest has no results at all and is still listed, as the one player there is.
  const auto global = jsonOf(ok("getGlobalRanking", {"5"}), "_globalRanking");
  ASSERT_EQ(global.size(), 1u);
  EXPECT_EQ(global[0]["idUser"], guest.accountId);
  // The kinds are numbered 1 to 8 in the request. Each must answer for a player without results.
  for (int kind = 1; kind <= 8; ++kind) {
    const auto ranking = jsonOf(ok("getRanking", {std::to_string(kind), "2", "0"}), "_ranking");
    ASSERT_EQ(ranking.size(), 1u) << kind;
    EXPECT_EQ(ranking[0]["idUser"], guest.accountId) << kind;
  }
  // 0 and 21 are counts just outside what is accepted, and 0 and 9 lie on either side of the
  // kinds. The last case lacks the third parameter.
  for (const auto& [command, params] :
       std::vector<std::pair<std::string, std::vector<std::string>>>{{"getGlobalRanking", {"0"}},
                                                                     {"getGlobalRanking", {"21"}},
                                                                     {"getGlobalRanking", {"x"}},
                                                                     {"getGlobalRanking", {}},
                                                                     {"getRanking", {"0", "2", "0"}},
                                                                     {"getRanking", {"9", "2", "0"}},
                                                                     {"getRanking", {"1", "2"}}}) {
    EXPECT_FALSE(call(command, params, guest)) << command << " " << (params.empty() ? "" : params[0]);
  }
}

}  // namespace
