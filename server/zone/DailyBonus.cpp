/*
 * Keeps one row per player with the last collected day of the cycle, and derives today's offer
 * from it. `offer` only reads; `collect` calls it again with the same clock value, so what is
 * recorded follows the same rules as what was shown. Database errors are handed back unchanged,
 * apart from the refusals made here.
 */
#include "server/zone/DailyBonus.hpp"

#include <string>

#include "server/ext/ServerErrors.hpp"

namespace server::zone {

using platform::base::Error;
using platform::base::Result;
using platform::base::Status;

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

}  // namespace

Status DailyBonus::createSchema(storage::Database& database) {
  return database.exec(
      "CREATE TABLE IF NOT EXISTS daily_bonus ("
      " account_id INTEGER PRIMARY KEY, cycle INTEGER NOT NULL, day INTEGER NOT NULL CHECK (day BETWEEN 1 AND 5),"
      " collected_on INTEGER NOT NULL)");
}

std::int64_t DailyBonus::dayOf(std::int64_t nowSeconds) {
  // Rounds down before the epoch too, where plain division would round towards zero: second -1
  // belongs to day -1, not to day 0.
  return nowSeconds >= 0 ? nowSeconds / kSecondsPerDay : (nowSeconds - kSecondsPerDay + 1) / kSecondsPerDay;
}

Result<std::optional<DailyBonus::Offer>> DailyBonus::offer(std::int64_t accountId, std::int64_t nowSeconds) {
  auto select = _database.prepare("SELECT cycle, day, collected_on FROM daily_bonus WHERE account_id = ?");
  if (!select) return select.error();
  select->bind(1, accountId);
  auto row = select->step();
  if (!row) return row.error();
  Offer offer;
  if (*row) {
    const std::int64_t cycle = select->columnInt(0), lastDay = select->columnInt(1), collectedOn = select->columnInt(2);
    const std::int64_t today = dayOf(nowSeconds);
    // The comparison also covers a clock set back: a collection dated later than today blocks the
    // offer until that day has passed.
    if (collectedOn >= today) return std::optional<Offer>();  // one collection a day
    // Day 3 collected yesterday offers day 4 of the same cycle; day 5 collected yesterday, or any
    // day collected earlier, offers day 1 of the next cycle. A player with no row keeps the
    // defaults, day 1 of cycle 1.
    const bool goesOn = collectedOn == today - 1 && lastDay < DAYS;
    offer.day = goesOn ? static_cast<int>(lastDay) + 1 : 1;
    offer.cycle = goesOn ? cycle : cycle + 1;
  }
  offer.credits = CREDITS[offer.day - 1];
  return std::optional<Offer>(offer);
}

Result<std::int64_t> DailyBonus::collect(std::int64_t accountId, std::int64_t bonusId, std::int64_t nowSeconds) {
  auto today = offer(accountId, nowSeconds);
  if (!today) return today.error();
  if (!*today) return Error{ext::GENERAL_ERROR, "today's daily bonus was collected already"};
  if (bonusId != (*today)->day)
    return Error{ext::GENERAL_ERROR, "daily bonus " + std::to_string(bonusId) + " is not today's"};
  // The account id is the primary key, so a later collection overwrites the player's row and no
  // history is kept.
  auto write = _database.prepare(
      "INSERT INTO daily_bonus (account_id, cycle, day, collected_on) VALUES (?, ?, ?, ?)"
      " ON CONFLICT (account_id) DO UPDATE SET cycle = excluded.cycle, day = excluded.day,"
      " collected_on = excluded.collected_on");
  if (!write) return write.error();
  if (auto done =
          write->bind(1, accountId).bind(2, (*today)->cycle).bind(3, (*today)->day).bind(4, dayOf(nowSeconds)).run();
      !done) {
    return done.error();
  }
  return (*today)->credits;
}

}  // namespace server::zone
