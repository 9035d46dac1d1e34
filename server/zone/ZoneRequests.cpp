// The zone's lobby requests: the unlocked stages, linking a social account, invitations and friends,
// the timed free bonus, the shop catalogue and error reports.

#include <algorithm>
#include <array>
#include <cctype>

#include "server/accounts/UserRecord.hpp"
#include "server/ext/ServerErrors.hpp"
#include "server/world/Levels.hpp"
#include "server/zone/DailyBonus.hpp"
#include "server/zone/PurchaseLedger.hpp"
#include "server/zone/ShopCatalogue.hpp"
#include "server/zone/SocialLinks.hpp"
#include "server/zone/ZoneExtension.hpp"
#include "server/zone/ZoneRankings.hpp"

namespace server::zone {

using accounts::Account;
using accounts::AccountKind;
using accounts::UserRecord;
using platform::base::Error;
using platform::base::Status;

namespace {

// Ids are kept and compared as text, as 20 digits can exceed a signed 64-bit integer.
constexpr std::size_t kMaxSocialDigits = 20;
constexpr std::size_t kMaxName = 100;
constexpr std::size_t kMaxToken = 1024;
constexpr std::array<std::string_view, 6> kPlatforms{"android", "ios", "ipad", "web", "web-external", "desktop"};

// Digits only, with no sign or space. The unsigned char matters, because isdigit is undefined for
// negative char values. Leading zeros are kept, so 007 and 7 are different ids.
bool socialId(std::string_view text) {
  return !text.empty() && text.size() <= kMaxSocialDigits &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The count must match exactly, and this check comes first in the handlers, so that they can index
// params afterwards without testing the size again.
Status expectParams(const ext::Request& request, std::size_t count) {
  if (request.params.size() != count) {
    return Error{ext::GENERAL_ERROR, request.command + " takes " + std::to_string(count) + " parameter(s)"};
  }
  return platform::base::okStatus();
}

// Caps the upper end only, so the gift must not be negative. A balance 100 below the maximum that
// is given 500 ends at the maximum, and the other 400 are lost.
std::int64_t withCredits(std::int64_t fichas, std::int64_t gift) {
  return std::min<std::int64_t>(fichas + gift, Account::MAX_CREDITS);
}

/** The user record of an account as the zone's answers carry it. */
platform::base::Result<nlohmann::json> userOf(ext::Context& ctx, const Account& account) {
  auto stages = ctx.accounts().stages(account.id);
  if (!stages) return stages.error();
  return UserRecord::user(account, *stages, static_cast<std::int64_t>(ctx.session().connectionId),
                          ctx.clock().nowSeconds());
}

}  // namespace

// Stops at the first schema that fails and returns its error. The handlers for invitations,
// friends and the daily bonus work on these tables, so this has to run before they serve requests.
Status ZoneExtension::prepareStorage(storage::Database& database) {
  if (auto social = SocialLinks::createSchema(database); !social) return social;
  if (auto daily = DailyBonus::createSchema(database); !daily) return daily;
  return PurchaseLedger::createSchema(database);
}

Status ZoneExtension::getUnlockedStagesByUser(ext::Context& ctx) {
  if (auto ok = expectParams(ctx.request(), 0); !ok) return ok;
  auto account = ctx.account();
  if (!account) return account.error();
  // Stages the level has reached unlock here; those won by a challenge were unlocked with the hand.
  if (auto unlocked = ctx.accounts().unlockByLevel(*account); !unlocked) return unlocked.error();
  // Read after unlockByLevel, so that a stage unlocked a moment ago is already in the answer.
  auto stages = ctx.accounts().stages(account->id);
  if (!stages) return stages.error();
  ext::Answer answer("getUnlockedStagesByUser");
  answer.json("unlockedStages", UserRecord::unlockedStages(*stages));
  ctx.answer(std::move(answer));
  return platform::base::okStatus();
}

// Ends in one of three ways: the id belongs to another player and that player's record is returned
// with nothing changed; the caller is a guest and gets linked; or the caller already holds this id
// and only the name is refreshed. Parameters 2 and 3 are required by the count but not read.
Status ZoneExtension::updateFBData(ext::Context& ctx) {
  const ext::Request& request = ctx.request();
  if (auto ok = expectParams(request, 5); !ok) return ok;
  const std::string& id = request.params[0];
  const std::string& name = request.params[1];
  const std::string& token = request.params[4];
  if (!socialId(id)) return Error{ext::FACEBOOK_ERROR, "malformed social id"};
  if (name.size() > kMaxName || token.empty() || token.size() > kMaxToken) {
    return Error{ext::FACEBOOK_ERROR, "malformed social data"};
  }
  // The check is a callable that may be unset. Without it no token can be verified, so the request
  // is refused instead of trusting the id the client sent.
  if (!_socialTokenCheck) {
    return Error{ext::FACEBOOK_ERROR,
                 "social sign-in is not available on this server yet: no access token can be checked"};
  }
  // Has to stay ahead of the account lookup: the branch for another owner answers with that
  // player's record, which only somebody holding a valid token for the id may receive.
  if (!_socialTokenCheck(id, token))
    return Error{ext::FACEBOOK_ERROR, "the access token is not valid for this social id"};
  auto caller = ctx.account();
  if (!caller) return caller.error();
  auto owner = ctx.accounts().findByLogin(AccountKind::Facebook, id);
  if (!owner) return owner.error();
  if (*owner && (*owner)->id != caller->id) {
    // The social account is another player's: the client signs in again as that player.
    auto user = userOf(ctx, **owner);
    if (!user) return user.error();
    ctx.answer(std::move(ext::Answer("updateFBData").json("_user", *user)));
    return platform::base::okStatus();
  }
  // Reached when the id has no owner or is the caller's own. A social account therefore keeps its
  // first id and cannot be moved to a second one.
  if (caller->kind == AccountKind::Facebook && caller->idFacebook() != id) {
    return Error{ext::FACEBOOK_ERROR, "this account is linked to another social id"};
  }
  if (caller->kind != AccountKind::Facebook) {
    if (caller->kind != AccountKind::Guest) return Error{ext::FACEBOOK_ERROR, "only a guest can link a social account"};
    if (auto linked = ctx.accounts().linkSocial(caller->id, id); !linked) return linked;
    // The link was made by id, so this copy, read earlier, still describes a guest. It is brought
    // in line before save and userOf use it.
    caller->kind = AccountKind::Facebook;
    caller->loginKey = id;
  }
  // An empty name is accepted and leaves the stored one as it is.
  if (!name.empty()) caller->nombre = name;
  if (auto saved = ctx.accounts().save(*caller); !saved) return saved;
  auto user = userOf(ctx, *caller);
  if (!user) return user.error();
  ctx.answer(std::move(ext::Answer("updateFBData").json("_user", *user)));
  return platform::base::okStatus();
}

// Rewards an invitation: the caller names the social id of the player who invited him, and both
// receive credits. All refusals come before the first write, and the referral is recorded before
// any credits are given.
Status ZoneExtension::updateFBReferer(ext::Context& ctx) {
  const ext::Request& request = ctx.request();
  if (auto ok = expectParams(request, 1); !ok) return ok;
  if (!socialId(request.params[0])) return Error{ext::GENERAL_ERROR, "malformed inviting social id"};
  auto caller = ctx.account();
  if (!caller) return caller.error();
  auto referer = ctx.accounts().findByLogin(AccountKind::Facebook, request.params[0]);
  if (!referer) return referer.error();
  if (!*referer) return Error{ext::GENERAL_ERROR, "no player has that social id"};
  // Also protects the balances below. Caller and inviter are separate copies, so if they were the
  // same account, the second save would overwrite the first gift with a balance computed from the
  // old one.
  if ((*referer)->id == caller->id) return Error{ext::GENERAL_ERROR, "a player cannot invite himself"};
  SocialLinks links(ctx.database());
  auto earlier = links.referer(caller->id);
  if (!earlier) return earlier.error();
  // One referral per invited player, whoever the inviter is. An inviter can still be rewarded for
  // many different players.
  if (*earlier) return Error{ext::GENERAL_ERROR, "the invitation was rewarded already"};
  if (auto added = links.addReferral(caller->id, (*referer)->id, ctx.clock().nowSeconds()); !added) return added;

  caller->fichas = withCredits(caller->fichas, REFERRAL_GIFT);
  if (auto saved = ctx.accounts().save(*caller); !saved) return saved;
  Account inviter = **referer;
  inviter.fichas = withCredits(inviter.fichas, REFERER_GIFT);
  if (auto saved = ctx.accounts().save(inviter); !saved) return saved;

  auto user = userOf(ctx, *caller);
  if (!user) return user.error();
  auto inviterUser = userOf(ctx, inviter);
  if (!inviterUser) return inviterUser.error();
  // The caller's answer states both gifts but holds only his own record. The inviter learns of his
  // gift through the push, which uses the same message name and fields as ZonePushes::reward.
  ext::Answer answer("updateFBReferer");
  answer.json("_user", *user).number("_premioUsuario", REFERRAL_GIFT).number("_premioReferer", REFERER_GIFT);
  ctx.answer(std::move(answer));
  ext::Answer reward("pendingRewardUpdated");
  reward.json("_user", *inviterUser).number("_reward", REFERER_GIFT);
  ctx.push(inviter.id, std::move(reward));
  return platform::base::okStatus();
}

Status ZoneExtension::getFBFriends(ext::Context& ctx) {
  if (auto ok = expectParams(ctx.request(), 0); !ok) return ok;
  // Friends made by invitations come first and need no social account, so a guest gets these
  // alone.
  auto friends = SocialLinks(ctx.database()).friends(ctx.session().accountId, ctx.accounts());
  if (!friends) return friends.error();
  auto caller = ctx.account();
  if (!caller) return caller.error();
  // The social list is an optional callable too; when it is unset, the answer holds just the
  // friends from invitations.
  if (_socialFriends && caller->kind == AccountKind::Facebook) {
    // The social network's friends who play here, after those an invitation made.
    for (const std::string& socialId : _socialFriends(caller->idFacebook())) {
      auto owner = ctx.accounts().findByLogin(AccountKind::Facebook, socialId);
      if (!owner) return owner.error();
      // Skips social friends who have no account here, and the caller himself should the list
      // contain him.
      if (!*owner || (*owner)->id == caller->id) continue;
      // The search covers records appended by earlier rounds as well as the invited friends. Every
      // record must have an idFacebook field, because operator[] on a const JSON object does not
      // create a missing key.
      const auto known = std::find_if(friends->begin(), friends->end(),
                                      [&](const nlohmann::json& f) { return f["idFacebook"] == socialId; });
      if (known != friends->end()) continue;
      auto record = SocialLinks::friendRecord((*owner)->id, ctx.accounts());
      if (!record) return record.error();
      // An empty record is not an error; that friend is simply left out.
      if (*record) friends->push_back(std::move(**record));
    }
  }
  ctx.answer(std::move(ext::Answer("getFBFriends").json("_friends", *friends)));
  return platform::base::okStatus();
}

Status ZoneExtension::getTimeBonus(ext::Context& ctx) {
  if (auto ok = expectParams(ctx.request(), 0); !ok) return ok;
  auto account = ctx.account();
  if (!account) return account.error();
  const std::int64_t now = ctx.clock().nowSeconds();
  const std::int64_t dueAt = account->lastBonusAt + Account::BONUS_TIME;
  // The bonus is payable from the very second it falls due: with 90 seconds to go the error says
  // 90 s, and at 0 the request passes.
  if (now < dueAt) {
    return Error{ext::GENERAL_ERROR, "the free bonus is due in " + std::to_string(dueAt - now) + " s"};
  }
  auto stages = ctx.accounts().stages(account->id);
  if (!stages) return stages.error();
  // Paid once per wait: the next one is due a whole wait from now.
  const int credit = UserRecord::state(*account, *stages, now).value("bonusCredit", 0);
  // The credit was taken from the state before lastBonusAt moves, so it is the amount that was
  // waiting. A state without a bonusCredit field pays 0.
  account->fichas = withCredits(account->fichas, credit);
  account->lastBonusAt = now;
  if (auto saved = ctx.accounts().save(*account); !saved) return saved;
  // The state is computed a second time, since the first one predates the new balance and the new
  // waiting time.
  ctx.answer(std::move(ext::Answer("getTimeBonus").json("userStateData", UserRecord::state(*account, *stages, now))));
  return platform::base::okStatus();
}

// The client's clock difference (its only parameter) is not used: the days are the server's.
Status ZoneExtension::getDailyBonus(ext::Context& ctx) {
  if (auto ok = expectParams(ctx.request(), 1); !ok) return ok;
  auto account = ctx.account();
  if (!account) return account.error();
  // Only offers the reward; no credits are added here. The client has to follow with
  // collectDailyBonus.
  auto today = DailyBonus(ctx.database()).offer(account->id, ctx.clock().nowSeconds());
  if (!today) return today.error();
  ext::Answer answer("getDailyBonus");
  // Having no offer is a normal result and goes out as an explicit null, with the rest of the
  // answer still filled in.
  if (!*today) {
    answer.null("dailyBonus");
  } else {
    const nlohmann::json item{{"value", (*today)->credits}, {"dailyBonusType", DailyBonus::TYPE_COINS}};
    answer.json("dailyBonus", nlohmann::json{{"idBonus", (*today)->day},
                                             {"idCiclo", (*today)->cycle},
                                             {"numConsecutiveDays", (*today)->day},
                                             {"dailyBonusItems", nlohmann::json::array({item})}});
  }
  // The first daily offer in catalogue order wins, and -1 tells the client that there is none.
  int offerId = -1;
  for (const auto& item : _catalogue.items())
    if (item.type == store::CatalogueItem::DAILY_OFFER) {
      offerId = item.id;
      break;
    }
  answer.number("dailyOfferPackId", offerId);
  ctx.answer(std::move(answer));
  return platform::base::okStatus();
}

/** Today's reward, once a day, paid in the request's one transaction with its record. */
Status ZoneExtension::collectDailyBonus(ext::Context& ctx) {
  const ext::Request& request = ctx.request();
  if (auto ok = expectParams(request, 1); !ok) return ok;
  // This is the idBonus that getDailyBonus sent, which is the day's number, so it runs from 1 to
  // DAYS.
  auto bonusId = request.integer(0, 1, DailyBonus::DAYS);
  if (!bonusId) return bonusId.error();
  auto account = ctx.account();
  if (!account) return account.error();
  // The amount comes from the server's own record and not from the client. Collecting precedes the
  // payment, so a refusal returns before the balance is touched.
  auto credits = DailyBonus(ctx.database()).collect(account->id, *bonusId, ctx.clock().nowSeconds());
  if (!credits) return credits.error();
  account->fichas = withCredits(account->fichas, *credits);
  if (auto saved = ctx.accounts().save(*account); !saved) return saved;
  auto user = userOf(ctx, *account);
  if (!user) return user.error();
  ctx.answer(std::move(ext::Answer("collectDailyBonus").json("user", *user)));
  return platform::base::okStatus();
}

Status ZoneExtension::getGlobalRanking(ext::Context& ctx) {
  const ext::Request& request = ctx.request();
  if (auto ok = expectParams(request, 1); !ok) return ok;
  // A size outside 1 to 20 is refused here, before the adjustment in ZoneRankings::global could
  // apply, and the bound makes the cast to int below lossless.
  auto entries = request.integer(0, 1, ZoneRankings::MAX_GLOBAL_ENTRIES);
  if (!entries) return entries.error();
  auto account = ctx.account();
  if (!account) return account.error();
  auto list = ZoneRankings::global(ctx.database(), account->id, static_cast<int>(*entries));
  if (!list) return list.error();
  ctx.answer(std::move(ext::Answer("getGlobalRanking").json("_globalRanking", *list)));
  return platform::base::okStatus();
}

// The kind, then two values the client always sends as 2 and 0; only the kind chooses the ranking.
Status ZoneExtension::getRanking(ext::Context& ctx) {
  const ext::Request& request = ctx.request();
  if (auto ok = expectParams(request, 3); !ok) return ok;
  // The range check is what makes the cast to Kind valid: 3, for example, is HandsPlayed. A new
  // kind needs KINDS raised as well, or it is refused here.
  auto kind = request.integer(0, 1, ZoneRankings::KINDS);
  if (!kind) return kind.error();
  auto account = ctx.account();
  if (!account) return account.error();
  auto list = ZoneRankings::ranking(ctx.database(), static_cast<ZoneRankings::Kind>(*kind), account->id);
  if (!list) return list.error();
  ctx.answer(std::move(ext::Answer("getRanking").json("_ranking", *list)));
  return platform::base::okStatus();
}

Status ZoneExtension::getInAppPurchasePacks(ext::Context& ctx) {
  const ext::Request& request = ctx.request();
  if (auto ok = expectParams(request, 2); !ok) return ok;
  // The currency comes first in the request but last in the call to ShopCatalogue::xml, so take
  // care not to swap the two.
  if (!ShopCatalogue::validCurrency(request.params[0])) return Error{ext::GENERAL_ERROR, "unknown currency"};
  // An exact, case-sensitive match: ios passes and iOS does not.
  if (std::find(kPlatforms.begin(), kPlatforms.end(), request.params[1]) == kPlatforms.end()) {
    return Error{ext::GENERAL_ERROR, "unknown platform"};
  }
  ctx.answer(std::move(ext::Answer("getInAppPurchasePacks")
                           .text("_shopPacks", ShopCatalogue::xml(_catalogue, request.params[1], request.params[0]))));
  return platform::base::okStatus();
}

Status ZoneExtension::reportError(ext::Context& ctx) {
  const ext::Request& request = ctx.request();
  if (auto ok = expectParams(request, 1); !ok) return ok;
  // Accepts the full unsigned 32-bit range. As the code is parsed to a number, no text chosen by
  // the client reaches the log line.
  auto code = request.integer(0, 0, 4294967295LL);
  if (!code) return code.error();
  ctx.log().warn("connection " + std::to_string(ctx.session().connectionId) + ": the client reports error " +
                 std::to_string(*code));
  ctx.answer(ext::Answer("reportError"));
  return platform::base::okStatus();
}

// Answers with an error that names the command, so one handler can serve several commands.
Status ZoneExtension::notAvailableYet(ext::Context& ctx) {
  return Error{ext::GENERAL_ERROR, ctx.request().command + " is not available on this server yet"};
}

}  // namespace server::zone
