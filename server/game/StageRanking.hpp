#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/base/Result.hpp"
#include "server/storage/Database.hpp"

namespace server::game {

/**
 * A stage's ranking: its players by the experience they earned there (one point per credit bet, so
 * the credits bet on the stage), best first, as the ranking entries the client reads. It lists the
 * leaders and always the asking player, at his own position (in the last entry when he is not among
 * the leaders). Players who have bet nothing on the stage are not ranked, except the asking one, who
 * then comes after every ranked player.
 *
 * Ties: players with the same value take consecutive positions in the order of their account ids
 * (the lower id first; ids are drawn at random, so this says nothing of who came first), so every
 * position is held by one player.
 *
 * Ids: a login name is "an_" + a guest's user id or "fb_" + a social-network id, so ids are handed
 * out only where the client needs them. The user id (`idUser`) is sent for the asking player's own
 * entry only (the client finds its own entry by it) and is 0 in the others; the social-network id is
 * sent for players signed in through the social network, whose pictures the client looks up by it.
 */
class StageRanking {
 public:
  static constexpr int ENTRIES = 6;

  static platform::base::Status createSchema(storage::Database& database);
  static platform::base::Result<nlohmann::json> entries(storage::Database& database, int stageId, std::int64_t userId);

  /**
   * A player's place in a ranking by the rules above: one after every ranked player with more, and
   * after those level with him of a lower id; after every ranked player when he has no value. The
   * ranking's rows come from `values`, a query of (userId, value) rows whose parameters, bound first,
   * are `valueParams`. Every ranking of the server places its asking player this way.
   */
  static platform::base::Result<std::int64_t> placeOf(storage::Database& database, const std::string& values,
                                                      const std::vector<std::int64_t>& valueParams, std::int64_t value,
                                                      std::int64_t userId);
};

}  // namespace server::game
