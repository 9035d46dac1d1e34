#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace server::ext {

/** A field value: null, boolean, whole number, real number or text (JSON and XML documents travel as text). */
using AnswerValue = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string>;

/**
 * One extension answer or push: `_cmd` and named fields, kept in the order they were first set.
 * The server writes it as an XML `dataObj` or as JSON, by its answer-format option.
 */
class Answer {
 public:
  explicit Answer(std::string command);

  /** An error answer to a request: `_cmd` of the request, `_err` and `_errDescription`. */
  static Answer error(std::string command, int code, std::string description);

  Answer& text(std::string_view name, std::string value);
  Answer& number(std::string_view name, std::int64_t value);
  Answer& real(std::string_view name, double value);
  Answer& flag(std::string_view name, bool value);
  Answer& null(std::string_view name);
  /** The value written as JSON text, as the client reads its records. */
  Answer& json(std::string_view name, const nlohmann::json& value);

  const std::string& command() const { return _command; }
  /** Every field, `_cmd` first. */
  const std::vector<std::pair<std::string, AnswerValue>>& fields() const { return _fields; }
  /** None when the field is absent. */
  const AnswerValue* find(std::string_view name) const;

 private:
  Answer& set(std::string_view name, AnswerValue value);

  std::string _command;
  std::vector<std::pair<std::string, AnswerValue>> _fields;
};

}  // namespace server::ext
