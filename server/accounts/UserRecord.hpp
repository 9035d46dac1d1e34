#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/accounts/Account.hpp"
#include "server/accounts/UserStage.hpp"

namespace server::accounts {

/**
 * The JSON records the client reads: the user, its state (`userStateData`, which also rides alone in
 * hand answers) and the unlocked-stage items. Integer fields are what a 32-bit signed reader can take.
 */
class UserRecord {
 public:
  /** The user record; `idSession` numbers the sign-in. */
  static nlohmann::json user(const Account& account, const std::vector<UserStage>& stages, std::int64_t idSession,
                             std::int64_t nowSeconds);
  static nlohmann::json state(const Account& account, const std::vector<UserStage>& stages, std::int64_t nowSeconds);
  /** The same state as JSON text, exactly `state(...).dump()`, written without building it: every hand carries it. */
  static std::string stateText(const Account& account, const std::vector<UserStage>& stages, std::int64_t nowSeconds);
  /** One unlocked-stage item: the stage object and the player's progress on it. */
  static nlohmann::json unlockedStage(const UserStage& stage);
  /** The unlocked-stage items, newest stage first. */
  static nlohmann::json unlockedStages(const std::vector<UserStage>& stages);
  /** The user record of a refused sign-in. */
  static nlohmann::json refused(int errorCode, const std::string& description);
};

}  // namespace server::accounts
