#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "games/videopoker/model/entities/RankingUserList.hpp"
#include "games/videopoker/model/entities/UserData.hpp"
#include "games/videopoker/model/entities/UserStage.hpp"
#include "games/videopokercontainer/model/VideoPokerBonusDailyData.hpp"

namespace games::videopokercontainer::model::serverconn {

/** The accepted zone login: what the controller keeps of the user, the stages, the travel costs and the clock. */
struct LoginAnswer {
  /** The user record as parsed. */
  nlohmann::json user;
  /** The unlocked-stage items as parsed, newest stage first. */
  nlohmann::json unlockedStages;
  /** `costesPorTrayecto` as received: JSON text of the travel costs. */
  std::string travelCosts;
  /** The server's clock at the login, in milliseconds since the epoch. */
  std::int64_t serverTime = 0;
};

/** The referrer gift: a title (empty) and the text to show. */
struct ReferrerNotice {
  std::string title;
  std::string text;
};

/**
 * What an answer hands to the one who asked, by command: nothing (`std::monostate`: the unlocked
 * stages, the time bonus, the bonus game), the login, the stage progress of a room join, the referrer
 * notice, a ranking, or the daily bonus (none when the server has none on offer).
 */
using ZoneResponse =
    std::variant<std::monostate, LoginAnswer, games::videopoker::model::entities::UserStage, ReferrerNotice,
                 games::videopoker::model::entities::RankingUserList, std::optional<VideoPokerBonusDailyData>>;

/** A change of the signed-in user: the model's user record, and the purchase type after a purchase. */
struct UserDataUpdate {
  std::shared_ptr<games::videopoker::model::entities::UserData> user;
  std::optional<std::string> purchaseType;
};

}  // namespace games::videopokercontainer::model::serverconn
