#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/base/Result.hpp"
#include "server/storage/Database.hpp"

namespace server::game {

/**
 * A stage's ranking: its players by the experience they earned there (one point per credit bet, so
 * the credits bet on the stage), best first, as the ranking entries the client reads. It lists the
 * leaders and always the asking player, at his own position.
 */
class StageRanking {
 public:
  static constexpr int ENTRIES = 6;

  static platform::base::Status createSchema(storage::Database& database);
  static platform::base::Result<nlohmann::json> entries(storage::Database& database, int stageId, std::int64_t userId);
};

}  // namespace server::game
