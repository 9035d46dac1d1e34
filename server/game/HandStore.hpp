#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/base/Result.hpp"
#include "server/game/HandRecord.hpp"
#include "server/storage/Database.hpp"

namespace server::game {

/**
 * The latest and the open hand of each player on one stage, as stored; a stage's engine keeps it so that
 * a hand reads nothing it wrote itself. Every write of the stage's hands goes through a `HandStore` with
 * it. Dropped whole once the database undoes a change, and when it grows past its bound.
 */
class HandMemory {
 public:
  explicit HandMemory(int stageId) : _stageId(stageId) {}

 private:
  friend class HandStore;
  struct Player {
    bool latestKnown = false;
    std::optional<HandRecord> latest;
    bool openKnown = false;
    std::optional<HandRecord> open;
  };
  static constexpr std::size_t kMaxPlayers = 20'000;

  /** The player's entry, or none when the stage is not this memory's. */
  Player* of(storage::Database& database, std::int64_t userId, int stageId);

  int _stageId;
  std::unordered_map<std::int64_t, Player> _players;
  std::uint64_t _sinceUndone = 0;
};

/**
 * The hands in the database (table `vp_hands`), kept after they end. A hand is written in the same
 * transaction as the credits it moves, so a hand is never paid twice nor lost half-way.
 */
class HandStore {
 public:
  explicit HandStore(storage::Database& database, HandMemory* memory = nullptr)
      : _database(database), _memory(memory) {}

  static platform::base::Status createSchema(storage::Database& database);

  /** Stores a new hand and gives it its id (above 0, never reused). */
  platform::base::Result<std::int64_t> insert(const HandRecord& hand);
  platform::base::Status update(const HandRecord& hand);
  platform::base::Result<std::optional<HandRecord>> find(std::int64_t id);
  /** The hand, when it is the player's latest or open one on the stage kept in memory; else as `find`. */
  platform::base::Result<std::optional<HandRecord>> findOf(std::int64_t userId, int stageId, std::int64_t id);
  /** The id of the player's latest hand on the stage; none before the first. */
  platform::base::Result<std::optional<std::int64_t>> latestId(std::int64_t userId, int stageId);
  /** The player's hand on the stage that is dealt or holds a prize on offer, if any. */
  platform::base::Result<std::optional<HandRecord>> findOpen(std::int64_t userId, int stageId);

 private:
  /** Keeps what was read and written in the memory, when there is one. */
  void remember(const HandRecord& hand);

  storage::Database& _database;
  HandMemory* _memory;
};

}  // namespace server::game
