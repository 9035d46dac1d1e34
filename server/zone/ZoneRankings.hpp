#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/base/Result.hpp"
#include "server/storage/Database.hpp"

namespace server::zone {

/**
 * The zone's rankings, computed from the stored results: the top gainers of the lobby (credits won on
 * every stage) and the eight ranking kinds of the ranking window, as the ranking entries the client
 * reads. A ranking lists the leaders and always the asking player at his own position (in the last
 * entry when he is not among them). Players with no value in a kind are not ranked, except the asking
 * one, who then comes after every ranked player.
 *
 * Ties: players with the same value take consecutive positions in the order of their account ids,
 * the lower id first, so every position is held by one player.
 *
 * Ids: the user id (`idUser`) is sent for the asking player's own entry only (0 in the others). Players
 * signed in through the social network carry their social-network id (their pictures are looked up by
 * it); the asking guest's own entry carries an empty one, by which the client shows it as his own.
 */
class ZoneRankings {
 public:
  /** Kinds 1 to 8. */
  enum class Kind {
    CreditsWon = 1,
    Experience,
    HandsPlayed,
    WinningHands,
    ChallengesCompleted,
    StagesUnlocked,
    CreditsBet,
    BiggestWin,
  };
  static constexpr int KINDS = 8;
  /** Entries of a ranking of the window. */
  static constexpr int WINDOW_ENTRIES = 8;
  /** The most entries the top-gainers strip may ask for. */
  static constexpr int MAX_GLOBAL_ENTRIES = 20;

  /** The top gainers: credits won on every stage. */
  static platform::base::Result<nlohmann::json> global(storage::Database& database, std::int64_t userId, int entries);
  /** One kind's ranking (1 to 8) of `WINDOW_ENTRIES` entries. */
  static platform::base::Result<nlohmann::json> ranking(storage::Database& database, Kind kind, std::int64_t userId);
};

}  // namespace server::zone
