/*
 * Turns one SQL query per ranking kind into a JSON list of leaders that also holds the asking
 * player. Both public methods pick a query with valuesOf and hand it to rank, which wraps it as
 * the table v, reads the leaders, and looks the player up separately if he is not among them. Rows
 * stay in the Row form until the end, when entry decides what the asking player may see of each
 * one.
 */
#include "server/zone/ZoneRankings.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "server/game/StageRanking.hpp"

namespace server::zone {

using platform::base::Result;
using storage::Statement;

namespace {

/** Each kind as (userId, value) rows; finished hands only (a dealt hand is not yet played). */
const char* valuesOf(ZoneRankings::Kind kind) {
  using Kind = ZoneRankings::Kind;
  // Each query must yield one row per user, or the join in kSelect would list a player twice. An
  // unlocked stage is simply a row in user_stages. WinningHands tests prize, while BiggestWin
  // takes finalPrize.
  switch (kind) {
    case Kind::CreditsWon: return "SELECT userId, SUM(gananciaAcumulada) FROM user_stages GROUP BY userId";
    case Kind::Experience: return "SELECT id, puntosExperiencia FROM users";
    case Kind::HandsPlayed: return "SELECT userId, COUNT(*) FROM vp_hands WHERE state <> 0 GROUP BY userId";
    case Kind::WinningHands:
      return "SELECT userId, COUNT(*) FROM vp_hands WHERE state <> 0 AND prize > 0 GROUP BY userId";
    case Kind::ChallengesCompleted: return "SELECT userId, SUM(retosConseguidos) FROM user_stages GROUP BY userId";
    case Kind::StagesUnlocked: return "SELECT userId, COUNT(*) FROM user_stages GROUP BY userId";
    case Kind::CreditsBet: return "SELECT userId, SUM(gastoAcumulado) FROM user_stages GROUP BY userId";
    case Kind::BiggestWin: return "SELECT userId, MAX(finalPrize) FROM vp_hands WHERE state <> 0 GROUP BY userId";
  }
  return "";
}

struct Row {
  std::int64_t position = 0;
  std::int64_t userId = 0;
  std::string nombre;
  std::string facebookId;
  bool social = false;
  std::int64_t value = 0;
};

// The value is held to the 32-bit signed range for sending only, so 3000000000 goes out as
// 2147483647 while the order still follows the full value. Another player who is a guest gets no
// fbRankData at all.
nlohmann::json entry(const Row& row, std::int64_t askingUser) {
  const bool own = row.userId == askingUser;
  nlohmann::json item{{"rankPosition", row.position},
                      {"rankValue", std::clamp<std::int64_t>(row.value, 0, 2147483647)},
                      {"idUser", own ? row.userId : 0},
                      {"nombre", row.nombre}};
  if (row.social || own)
    item["fbRankData"] = {{"idFacebook", row.social ? row.facebookId : ""},
                          {"isFriend", false},
                          {"fbPicture", ""},
                          {"nombre", row.nombre}};
  return item;
}

Row read(const Statement& query) {
  // The column numbers follow the order in kSelect. The login key is copied for social accounts
  // only, so a guest's key stays out of the row.
  const bool social = query.columnText(2) == "facebook";
  return Row{0, query.columnInt(0), query.columnText(1), social ? query.columnText(3) : "", social, query.columnInt(4)};
}

std::string withValues(const char* values) { return std::string("WITH v(userId, value) AS (") + values + ") "; }

// The left join keeps a player without a row in v, with value 0, which the lookup of the asking
// player relies on. The leaders' query drops such players with its own condition.
constexpr const char* kSelect =
    "SELECT u.id, u.nombre, u.kind, COALESCE(u.loginKey, ''), COALESCE(v.value, 0) FROM users u "
    "LEFT JOIN v ON v.userId = u.id ";

Result<nlohmann::json> rank(storage::Database& database, const char* values, std::int64_t userId, int entries) {
  auto leaders =
      database.prepare(withValues(values) + kSelect + "WHERE v.value > 0 ORDER BY v.value DESC, u.id LIMIT ?");
  if (!leaders) return leaders.error();
  leaders->bind(1, entries);
  std::vector<Row> rows;
  for (;;) {
    auto step = leaders->step();
    if (!step) return step.error();
    if (!*step) break;
    rows.push_back(read(*leaders));
    rows.back().position = static_cast<std::int64_t>(rows.size());
  }
  // With 8 entries and the player at place 57, the eighth leader is dropped and the last entry
  // shows position 57. With only 5 ranked players nobody is dropped and he becomes the sixth
  // entry. An id without a users row adds nothing.
  if (std::none_of(rows.begin(), rows.end(), [&](const Row& r) { return r.userId == userId; })) {
    auto me = database.prepare(withValues(values) + kSelect + "WHERE u.id = ?");
    if (!me) return me.error();
    me->bind(1, userId);
    auto step = me->step();
    if (!step) return step.error();
    if (*step) {
      Row mine = read(*me);
      auto place = game::StageRanking::placeOf(database, values, {}, mine.value, userId);
      if (!place) return place.error();
      mine.position = *place;
      if (rows.size() == static_cast<std::size_t>(entries)) rows.pop_back();
      rows.push_back(std::move(mine));
    }
  }
  nlohmann::json list = nlohmann::json::array();
  for (const Row& row : rows) list.push_back(entry(row, userId));
  return list;
}

}  // namespace

Result<nlohmann::json> ZoneRankings::global(storage::Database& database, std::int64_t userId, int entries) {
  // Out-of-range sizes are adjusted, not refused: 0 becomes 1 and 50 becomes 20.
  return rank(database, valuesOf(Kind::CreditsWon), userId, std::clamp(entries, 1, MAX_GLOBAL_ENTRIES));
}

Result<nlohmann::json> ZoneRankings::ranking(storage::Database& database, Kind kind, std::int64_t userId) {
  return rank(database, valuesOf(kind), userId, WINDOW_ENTRIES);
}

}  // namespace server::zone
