/*
 * Keeps a hand's answer as one row per hand and command, and rebuilds the answer from that row.
 * `save` turns the fields into counted text through `write`; `find` hands the stored text to
 * `read`, which picks the counted reader or the JSON reader by the first two characters. Text that
 * neither can make sense of comes back as a database error, not as a missing answer. The table
 * must exist before either call.
 */
#include "server/game/HandAnswers.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string_view>

#include "platform/base/Text.hpp"

namespace server::game {

using platform::base::Error;
using platform::base::Result;
using platform::base::Status;

namespace {

// The key on hand and command is what lets `save` replace an earlier row instead of adding a
// second one, and it serves the lookup in `find`.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS vp_hand_answers (
  handId INTEGER NOT NULL REFERENCES vp_hands(id),
  command TEXT NOT NULL,
  answer TEXT NOT NULL,
  PRIMARY KEY (handId, command)
);
)sql";

/**
 * The fields after `_cmd`, in their order, each as its name, a kind letter and its value, every text
 * led by its length: "2;" then `<length>:<name><kind><length>:<value>`, kinds s (text), n (whole
 * number), r (real), b (flag) and x (null). Nothing is escaped, so writing it costs a copy. Answers kept
 * before were a JSON array of [name, value] pairs, which is still read.
 */
void appendCounted(std::string& out, std::string_view text) {
  platform::base::appendNumber(out, static_cast<long long>(text.size()));
  out.push_back(':');
  out.append(text);
}

// A whole number 10 named "bet" gives "2;3:betn2:10": the format mark, the counted name, the kind
// letter, the counted value. The kind letter carries no length, so `readCounted` takes exactly one
// character between the two texts.
std::string write(const ext::Answer& answer) {
  std::string out;
  out.reserve(1024);  // a hand's answer, its player's record and the hand's documents
  out = "2;";
  for (const auto& [name, value] : answer.fields()) {
    // The command has its own column, and both readers start the answer from it, so storing it
    // here would repeat it.
    if (name == "_cmd") continue;
    appendCounted(out, name);
    if (const auto* text = std::get_if<std::string>(&value)) {
      out.push_back('s');
      appendCounted(out, *text);
    } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
      // Twenty characters hold the longest 64-bit value, -9223372036854775808, sign included.
      std::array<char, 20> digits{};
      const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), *number).ptr;
      out.push_back('n');
      appendCounted(out, std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    } else if (const auto* real = std::get_if<double>(&value)) {
      // `to_chars` without a precision writes the shortest text that reads back as the same
      // double, at most 24 characters, so the value survives storage exactly.
      std::array<char, 32> digits{};
      const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), *real).ptr;
      out.push_back('r');
      appendCounted(out, std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    } else if (const auto* flag = std::get_if<bool>(&value)) {
      out.push_back('b');
      appendCounted(out, *flag ? "1" : "0");
    } else {
      out.push_back('x');
      appendCounted(out, "");
    }
  }
  return out;
}

/** Takes a counted text off the front of `rest`. */
std::optional<std::string_view> takeCounted(std::string_view& rest) {
  // The first colon ends the length, since a length has digits alone; colons inside the text
  // itself are skipped over by the count.
  const std::size_t colon = rest.find(':');
  // At most nine digits are accepted as a length, and an empty length is refused.
  if (colon == std::string_view::npos || colon == 0 || colon > 9) return std::nullopt;
  const auto length = platform::base::parseNumber<std::size_t>(rest.substr(0, colon));
  // The colon was found inside `rest`, so the subtraction cannot go below zero; comparing this way
  // also avoids adding to a length that came from the text.
  if (!length || *length > rest.size() - colon - 1) return std::nullopt;
  // On "3:betn2:10" the colon is at 1 and the length 3, so "bet" is returned and "n2:10" is left.
  // The view points into the caller's text and lives no longer than it.
  const std::string_view text = rest.substr(colon + 1, *length);
  rest.remove_prefix(colon + 1 + *length);
  return text;
}

// Goes field by field until nothing is left, so an empty remainder is an answer without fields. A
// text cut off inside a field, a number that does not parse or an unknown kind refuses the whole
// answer rather than returning part of it.
Result<ext::Answer> readCounted(const std::string& command, std::string_view rest) {
  const Error unreadable{storage::DATABASE_ERROR, "a stored " + command + " answer is unreadable"};
  ext::Answer answer(command);
  while (!rest.empty()) {
    const auto name = takeCounted(rest);
    if (!name || rest.empty()) return unreadable;
    const char kind = rest.front();
    rest.remove_prefix(1);
    const auto value = takeCounted(rest);
    if (!value) return unreadable;
    switch (kind) {
      case 's': answer.text(*name, std::string(*value)); break;
      case 'n': {
        const auto number = platform::base::parseNumber<std::int64_t>(*value);
        if (!number) return unreadable;
        answer.number(*name, *number);
        break;
      }
      case 'r': {
        const auto real = platform::base::parseNumber<double>(*value);
        if (!real) return unreadable;
        answer.real(*name, *real);
        break;
      }
      case 'b': answer.flag(*name, *value == "1"); break;
      case 'x': answer.null(*name); break;
      default: return unreadable;
    }
  }
  return answer;
}

Result<ext::Answer> read(const std::string& command, const std::string& text) {
  // The two formats cannot be confused: a JSON array cannot start with "2;".
  if (text.starts_with("2;")) return readCounted(command, std::string_view(text).substr(2));
  // With exceptions turned off, broken JSON gives a discarded value, which is not an array and so
  // ends in the same error.
  const auto fields = nlohmann::json::parse(text, nullptr, false);
  if (!fields.is_array()) return Error{storage::DATABASE_ERROR, "a stored " + command + " answer is unreadable"};
  ext::Answer answer(command);
  for (const auto& field : fields) {
    if (!field.is_array() || field.size() != 2 || !field[0].is_string())
      return Error{storage::DATABASE_ERROR, "a stored " + command + " answer is unreadable"};
    const std::string name = field[0];
    // The whole-number test has to come before the general one, which is also true for whole
    // numbers and would turn them into reals.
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
  static const storage::Sql kSql("INSERT OR REPLACE INTO vp_hand_answers (handId, command, answer) VALUES (?, ?, ?)");
  auto insert = _database.prepare(kSql);
  if (!insert) return insert.error();
  // A named local, so that the text outlives the binding and is still there when the statement
  // runs.
  const std::string text = write(answer);
  insert->bind(1, handId).bindKept(2, answer.command()).bindKept(3, text);
  return insert->run();
}

Result<std::optional<ext::Answer>> HandAnswers::find(std::int64_t handId, const std::string& command) {
  static const storage::Sql kSql("SELECT answer FROM vp_hand_answers WHERE handId = ? AND command = ?");
  auto query = _database.prepare(kSql);
  if (!query) return query.error();
  query->bind(1, handId).bind(2, command);
  auto row = query->step();
  if (!row) return row.error();
  // No row is a successful, empty result; callers can tell it from a failed query.
  if (!*row) return std::optional<ext::Answer>();
  auto answer = read(command, query->columnText(0));
  if (!answer) return answer.error();
  return std::optional<ext::Answer>(std::move(*answer));
}

}  // namespace server::game
