#include "server/game/HandAnswers.hpp"

#include <nlohmann/json.hpp>

namespace server::game {

using platform::base::Error;
using platform::base::Result;
using platform::base::Status;

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS vp_hand_answers (
  handId INTEGER NOT NULL REFERENCES vp_hands(id),
  command TEXT NOT NULL,
  answer TEXT NOT NULL,
  PRIMARY KEY (handId, command)
);
)sql";

/** The fields after `_cmd` as a JSON array of [name, value] pairs, in their order. */
std::string write(const ext::Answer& answer) {
  nlohmann::json fields = nlohmann::json::array();
  for (const auto& [name, value] : answer.fields()) {
    if (name == "_cmd") continue;
    nlohmann::json v = std::visit([](const auto& x) -> nlohmann::json { return x; }, value);
    fields.push_back({name, v});
  }
  return fields.dump();
}

Result<ext::Answer> read(const std::string& command, const std::string& text) {
  const auto fields = nlohmann::json::parse(text, nullptr, false);
  if (!fields.is_array()) return Error{storage::DATABASE_ERROR, "a stored " + command + " answer is unreadable"};
  ext::Answer answer(command);
  for (const auto& field : fields) {
    if (!field.is_array() || field.size() != 2 || !field[0].is_string())
      return Error{storage::DATABASE_ERROR, "a stored " + command + " answer is unreadable"};
    const std::string name = field[0];
    const auto& value = field[1];
    if (value.is_null())
      answer.null(name);
    else if (value.is_boolean())
      answer.flag(name, value.get<bool>());
    else if (value.is_number_integer())
      answer.number(name, value.get<std::int64_t>());
    else if (value.is_number())
      answer.real(name, value.get<double>());
    else if (value.is_string())
      answer.text(name, value.get<std::string>());
    else
      return Error{storage::DATABASE_ERROR, "a stored " + command + " answer is unreadable"};
  }
  return answer;
}

}  // namespace

Status HandAnswers::createSchema(storage::Database& database) { return database.exec(kSchema); }

Status HandAnswers::save(std::int64_t handId, const ext::Answer& answer) {
  auto insert = _database.prepare("INSERT OR REPLACE INTO vp_hand_answers (handId, command, answer) VALUES (?, ?, ?)");
  if (!insert) return insert.error();
  insert->bind(1, handId).bind(2, answer.command()).bind(3, write(answer));
  return insert->run();
}

Result<std::optional<ext::Answer>> HandAnswers::find(std::int64_t handId, const std::string& command) {
  auto query = _database.prepare("SELECT answer FROM vp_hand_answers WHERE handId = ? AND command = ?");
  if (!query) return query.error();
  query->bind(1, handId).bind(2, command);
  auto row = query->step();
  if (!row) return row.error();
  if (!*row) return std::optional<ext::Answer>();
  auto answer = read(command, query->columnText(0));
  if (!answer) return answer.error();
  return std::optional<ext::Answer>(std::move(*answer));
}

Result<std::optional<std::int64_t>> HandAnswers::latestHand(std::int64_t userId, int stageId) {
  auto query = _database.prepare("SELECT MAX(id) FROM vp_hands WHERE userId = ? AND stageId = ?");
  if (!query) return query.error();
  query->bind(1, userId).bind(2, stageId);
  auto row = query->step();
  if (!row) return row.error();
  if (!*row || query->columnIsNull(0)) return std::optional<std::int64_t>();
  return std::optional<std::int64_t>(query->columnInt(0));
}

}  // namespace server::game
