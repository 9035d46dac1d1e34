#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/base/Result.hpp"
#include "server/storage/Database.hpp"

namespace server::zone {

/**
 * The five-day cycle of the daily bonus, kept per player: each calendar day (of the server's clock, in
 * UTC) the player may collect once; collecting on the day after the last collection goes on to the
 * next day of the cycle, a missed day or a completed cycle starts again at day 1. Writes join the
 * caller's transaction, so a collection is recorded in the same commit as its credits.
 */
class DailyBonus {
 public:
  static constexpr int DAYS = 5;
  /** The credits of each day of the cycle. */
  static constexpr std::array<std::int64_t, DAYS> CREDITS{500, 1000, 1500, 2000, 3000};
  static constexpr const char* TYPE_COINS = "FREE_CREDITS";

  /** Today's offer: its day of the cycle (1 to 5, also its bonus id), the cycle's id and its credits. */
  struct Offer {
    int day = 1;
    std::int64_t cycle = 1;
    std::int64_t credits = CREDITS[0];
  };

  explicit DailyBonus(storage::Database& database) : _database(database) {}
  static platform::base::Status createSchema(storage::Database& database);

  /** The calendar day of a time in seconds since the epoch. */
  static std::int64_t dayOf(std::int64_t nowSeconds);

  /** What the player may collect today; none when today's bonus was collected already. */
  platform::base::Result<std::optional<Offer>> offer(std::int64_t accountId, std::int64_t nowSeconds);
  /**
   * Records today's collection of the offer with that bonus id and gives its credits. Refused when
   * today's bonus was collected already or the id is not today's.
   */
  platform::base::Result<std::int64_t> collect(std::int64_t accountId, std::int64_t bonusId, std::int64_t nowSeconds);

 private:
  storage::Database& _database;
};

}  // namespace server::zone
