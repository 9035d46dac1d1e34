#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Result.hpp"
#include "server/accounts/AccountStore.hpp"
#include "server/core/WallClock.hpp"
#include "server/ext/Answer.hpp"

namespace server::zone {

/**
 * The messages the zone pushes to a signed-in player unasked, as the administrator's console sends
 * them. A push that changes the account (a payment, a reward) changes it in one transaction first.
 */
class ZonePushes {
 public:
  /** A notification whose image is at `imageURL` ("$1" stands for the language); type "shop", "rank" or another. */
  static platform::base::Result<ext::Answer> notification(const std::string& type, const std::string& imageURL);
  /**
   * A payment the store reported: "charge" and "chargeback_reversal" add the credits, "chargeback"
   * and "refund" take them back (never below 0); the push carries the account's new state.
   */
  static platform::base::Result<ext::Answer> payment(accounts::AccountStore& accounts, const core::WallClock& clock,
                                                     std::int64_t accountId, std::int64_t credits,
                                                     const std::string& actionType);
  /** A reward credited to the account, pushed with its user record. */
  static platform::base::Result<ext::Answer> reward(accounts::AccountStore& accounts, const core::WallClock& clock,
                                                    std::int64_t accountId, std::int64_t credits);
};

}  // namespace server::zone
