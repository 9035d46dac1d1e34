#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "server/accounts/UserStage.hpp"

namespace server::zone {

/** The zone's records in the login answer besides the player's own. */
class ZoneRecords {
 public:
  /**
   * The bonus slot game: its costs per bet, its nine prize-table rows and a first, unplayed result
   * naming the bet that a player of this experience level plays.
   */
  static nlohmann::json bonusGame(int level);
  /** The ranking promotion running now; it ends at the start of the next week (Monday 00:00 UTC). */
  static nlohmann::json activeRankingPromo(std::int64_t nowMs);
  /** The travel price of stage id i + 1 at position i. */
  static nlohmann::json travelCosts();
  /** A player's progress on a stage as the room-join answer carries it. */
  static std::string userStageXml(const accounts::UserStage& stage);
};

}  // namespace server::zone
