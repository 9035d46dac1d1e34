/*
 * Builds an answer as an ordered list of named values that starts with the command. The typed
 * setters differ only in the value they wrap, and return the answer itself for chaining. They all
 * go through one private method that replaces a field or appends it.
 */
#include "server/ext/Answer.hpp"

#include <nlohmann/json.hpp>

namespace server::ext {

Answer::Answer(std::string command) : _command(std::move(command)) {
  _fields.reserve(8);  // a hand's answer has six fields: set one by one, they would move the list three times
  set("_cmd", _command);
}

Answer Answer::error(std::string command, int code, std::string description) {
  Answer answer(std::move(command));
  answer.number("_err", code).text("_errDescription", std::move(description));
  return answer;
}

Answer& Answer::text(std::string_view name, std::string value) { return set(name, std::move(value)); }
Answer& Answer::number(std::string_view name, std::int64_t value) { return set(name, value); }
Answer& Answer::real(std::string_view name, double value) { return set(name, value); }
Answer& Answer::flag(std::string_view name, bool value) { return set(name, value); }
Answer& Answer::null(std::string_view name) { return set(name, nullptr); }
Answer& Answer::json(std::string_view name, const nlohmann::json& value) { return set(name, value.dump()); }

// The pointer goes into the field list, so adding a field afterwards may invalidate it.
const AnswerValue* Answer::find(std::string_view name) const {
  for (const auto& [key, value] : _fields) {
    if (key == name) {
      return &value;
    }
  }
  return nullptr;
}

Answer& Answer::set(std::string_view name, AnswerValue value) {
  for (auto& [key, existing] : _fields) {
    if (key == name) {
      // Replaced where it stands: setting a, b and then a again leaves the order a, b.
      existing = std::move(value);
      return *this;
    }
  }
  _fields.emplace_back(std::string(name), std::move(value));
  return *this;
}

}  // namespace server::ext
