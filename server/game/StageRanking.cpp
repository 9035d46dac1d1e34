/*
 * Reads a stage's leaders from the database, adds the asking player when he is not among them, and
 * turns the rows into JSON. entries takes the leaders' positions from the query's order and asks
 * placeOf for a player outside it; both order by value and then by lower id, and must change
 * together.
 */
#include "server/game/StageRanking.hpp"

#include <algorithm>

namespace server::game {

using platform::base::Result;
using storage::Statement;

namespace {

struct Row {
  std::int64_t position = 0;
  std::int64_t userId = 0;
  std::string nombre;
  std::string facebookId;
  std::int64_t value = 0;
};

nlohmann::json entry(const Row& row, std::int64_t askingUser) {
  nlohmann::json item{{"rankPosition", row.position},
                      {"rankValue", std::min<std::int64_t>(row.value, 2147483647)},
                      {"idUser", row.userId == askingUser ? row.userId : 0},
                      {"nombre", row.nombre}};
  if (!row.facebookId.empty()) {
    item["fbRankData"] = {
        {"idFacebook", row.facebookId}, {"isFriend", false}, {"fbPicture", ""}, {"nombre", row.nombre}};
  }
  return item;
}

Row read(const Statement& query) {
  // Column numbers follow the order in kSelect. The position stays 0 until the caller sets it.
  return Row{0, query.columnInt(0), query.columnText(1), query.columnText(2) == "facebook" ? query.columnText(3) : "",
             query.columnInt(4)};
}

constexpr const char* kSelect =
    "SELECT u.id, u.nombre, u.kind, COALESCE(u.loginKey, ''), s.gastoAcumulado FROM user_stages s "
    "JOIN users u ON u.id = s.userId WHERE s.stageId = ? ";

}  // namespace

// Repeatable thanks to IF NOT EXISTS, but user_stages itself has to exist already.
platform::base::Status StageRanking::createSchema(storage::Database& database) {
  // The ranking is read every few seconds by every player of a stage.
  return database.exec("CREATE INDEX IF NOT EXISTS vp_user_stages_ranking ON user_stages(stageId, gastoAcumulado)");
}

Result<nlohmann::json> StageRanking::entries(storage::Database& database, int stageId, std::int64_t userId) {
  auto leaders =
      database.prepare(std::string(kSelect) + "AND s.gastoAcumulado > 0 ORDER BY s.gastoAcumulado DESC, u.id LIMIT ?");
  if (!leaders) return leaders.error();
  leaders->bind(1, stageId).bind(2, ENTRIES);
  std::vector<Row> rows;
  for (;;) {
    auto step = leaders->step();
    if (!step) return step.error();
    if (!*step) break;
    rows.push_back(read(*leaders));
    rows.back().position = static_cast<std::int64_t>(rows.size());
  }
  if (std::none_of(rows.begin(), rows.end(), [&](const Row& r) { return r.userId == userId; })) {
    auto me = database.prepare(std::string(kSelect) + "AND s.userId = ?");
    if (!me) return me.error();
    me->bind(1, stageId).bind(2, userId);
    auto step = me->step();
    if (!step) return step.error();
    // A player with no row for this stage gets no entry of his own.
    if (*step) {
      Row mine = read(*me);
      auto place = placeOf(database, "SELECT userId, gastoAcumulado FROM user_stages WHERE stageId = ?", {stageId},
                           mine.value, userId);
      if (!place) return place.error();
      mine.position = *place;
      // Keeps the list at ENTRIES: a player in place 9 replaces the sixth leader, giving positions
      // 1 to 5 and then 9.
      if (rows.size() == static_cast<std::size_t>(ENTRIES)) rows.pop_back();
      rows.push_back(std::move(mine));
    }
  }
  nlohmann::json list = nlohmann::json::array();
  for (const Row& row : rows) list.push_back(entry(row, userId));
  return list;
}

Result<std::int64_t> StageRanking::placeOf(storage::Database& database, const std::string& values,
                                           const std::vector<std::int64_t>& valueParams, std::int64_t value,
                                           std::int64_t userId) {
  // Counts the players ahead and adds one: with 50, 30 and 30, the higher id of the two at 30 has
  // two ahead and takes place 3.
  auto ahead = database.prepare("WITH v(userId, value) AS (" + values +
                                ") SELECT COUNT(*) FROM v WHERE v.value > 0 AND (v.value > ? OR "
                                "(v.value = ? AND v.userId < ?))");
  if (!ahead) return ahead.error();
  int index = 1;
  // The query in values stands first in the SQL, so its placeholders take the first numbers.
  for (const std::int64_t param : valueParams) ahead->bind(index++, param);
  // Unranked (no value), the player comes after every ranked one.
  const bool ranked = value > 0;
  // For an unranked player 0 lets every ranked row count as ahead and -1 matches no tie; three
  // ranked players put him fourth.
  ahead->bind(index, ranked ? value : 0).bind(index + 1, ranked ? value : -1).bind(index + 2, userId);
  auto counted = ahead->step();
  if (!counted) return counted.error();
  return ahead->columnInt(0) + 1;
}

}  // namespace server::game
