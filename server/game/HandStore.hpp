#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/Result.hpp"
#include "server/game/HandRecord.hpp"
#include "server/storage/Database.hpp"

namespace server::game {

/**
 * The hands in the database (table `vp_hands`), kept after they end. A hand is written in the same
 * transaction as the credits it moves, so a hand is never paid twice nor lost half-way.
 */
class HandStore {
 public:
  explicit HandStore(storage::Database& database) : _database(database) {}

  static platform::base::Status createSchema(storage::Database& database);

  /** Stores a new hand and gives it its id (above 0, never reused). */
  platform::base::Result<std::int64_t> insert(const HandRecord& hand);
  platform::base::Status update(const HandRecord& hand);
  platform::base::Result<std::optional<HandRecord>> find(std::int64_t id);
  /** The player's hand on the stage that is dealt or holds a prize on offer, if any. */
  platform::base::Result<std::optional<HandRecord>> findOpen(std::int64_t userId, int stageId);

 private:
  storage::Database& _database;
};

}  // namespace server::game
