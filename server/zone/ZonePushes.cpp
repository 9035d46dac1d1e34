/*
 * Builds messages for a player who did not ask for them, each returned as an ext::Answer that the
 * caller has to deliver, since nothing here sends it. A notification only checks its two texts. A
 * payment or a reward first checks the amount, then changes the balance through changeCredits in
 * one transaction, and builds its message from the account saved there, so the player is shown the
 * stored balance.
 */
#include "server/zone/ZonePushes.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "server/accounts/UserRecord.hpp"
#include "server/ext/ServerErrors.hpp"

namespace server::zone {

using accounts::Account;
using platform::base::Error;
using platform::base::Result;
using platform::base::Status;

namespace {

// Also keeps the sum in changeCredits far from 64-bit overflow. The error text of checkCredits
// repeats the number, so change both together.
constexpr std::int64_t kMaxPush = 100000000;
constexpr std::size_t kMaxText = 1024;

Status checkCredits(std::int64_t credits) {
  if (credits < 1 || credits > kMaxPush) return Error{ext::GENERAL_ERROR, "credits must be 1 to 100000000"};
  return platform::base::okStatus();
}

/** Changes the account's credits by delta (held within 0 and the maximum) and gives the account. */
Result<Account> changeCredits(accounts::AccountStore& accounts, std::int64_t accountId, std::int64_t delta) {
  std::optional<Account> changed;
  const Status status = accounts.database().transaction([&]() -> Status {
    auto found = accounts.find(accountId);
    if (!found) return found.error();
    if (!*found) return Error{ext::USER_NOT_FOUND, "no user " + std::to_string(accountId)};
    Account account = **found;
    // A balance of 300 with a delta of -500 gives -200 and is stored as 0.
    account.fichas = std::clamp<std::int64_t>(account.fichas + delta, 0, Account::MAX_CREDITS);
    if (auto saved = accounts.save(account); !saved) return saved;
    // Set only once the save has succeeded, so an ok status below guarantees that there is an
    // account to return.
    changed = account;
    return platform::base::okStatus();
  });
  if (!status) return status.error();
  return *changed;
}

}  // namespace

Result<ext::Answer> ZonePushes::notification(const std::string& type, const std::string& imageURL) {
  if (type.empty() || type.size() > kMaxText || imageURL.empty() || imageURL.size() > kMaxText) {
    return Error{ext::GENERAL_ERROR, "a notification needs a type and an image address"};
  }
  ext::Answer push("asyncNotification");
  push.json("_data", nlohmann::json{{"imageURL", imageURL}, {"type", type}});
  return push;
}

Result<ext::Answer> ZonePushes::payment(accounts::AccountStore& accounts, const core::WallClock& clock,
                                        std::int64_t accountId, std::int64_t credits, const std::string& actionType) {
  if (auto ok = checkCredits(credits); !ok) return ok.error();
  static constexpr std::array<std::string_view, 4> kActions{"charge", "chargeback_reversal", "chargeback", "refund"};
  if (std::find(kActions.begin(), kActions.end(), actionType) == kActions.end()) {
    return Error{ext::GENERAL_ERROR, "the action is charge, chargeback_reversal, chargeback or refund"};
  }
  // The credits are positive by now, so the action alone decides the sign: a chargeback of 500
  // becomes a delta of -500.
  const bool added = actionType == "charge" || actionType == "chargeback_reversal";
  auto account = changeCredits(accounts, accountId, added ? credits : -credits);
  if (!account) return account.error();
  auto stages = accounts.stages(accountId);
  if (!stages) return stages.error();
  ext::Answer push("paymentUpdated");
  // This is the amount requested, not the difference applied: a refund of 500 on a balance of 300
  // still sends 500.
  push.number("_fichas", credits)
      .text("_actionType", actionType)
      .json("_user", accounts::UserRecord::state(*account, *stages, clock.nowSeconds()));
  return push;
}

Result<ext::Answer> ZonePushes::reward(accounts::AccountStore& accounts, const core::WallClock& clock,
                                       std::int64_t accountId, std::int64_t credits) {
  if (auto ok = checkCredits(credits); !ok) return ok.error();
  auto account = changeCredits(accounts, accountId, credits);
  if (!account) return account.error();
  auto stages = accounts.stages(accountId);
  if (!stages) return stages.error();
  ext::Answer push("pendingRewardUpdated");
  // The lobby's answers pass the session's connection id as the third argument; no session is at
  // hand here, so it is 0.
  push.json("_user", accounts::UserRecord::user(*account, *stages, 0, clock.nowSeconds())).number("_reward", credits);
  return push;
}

}  // namespace server::zone
