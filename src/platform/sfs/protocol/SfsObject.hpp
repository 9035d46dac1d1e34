#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sfs::protocol {

/**
 * One extension answer as a record of named, typed fields: text, number, boolean, null, or a nested
 * object or array. Answers in XML and in JSON decode into the same record, so callers never see the
 * format. Field values keep their type; the readers below convert leniently (numbers written as
 * text, texts holding JSON), because the server writes many numbers as text.
 */
class SfsObject {
 public:
  using Value = nlohmann::json;

  SfsObject() = default;
  /** A JSON object's members become the fields; any other value gives an empty record. */
  explicit SfsObject(Value fields);

  bool has(std::string_view key) const;
  /** The field, or null when absent. */
  const Value* find(std::string_view key) const;

  /**
   * The field as text: a text as it is, a whole number in decimal, another number in its shortest
   * form, a boolean as "true"/"false", an object or array as its JSON text; the fallback when absent
   * or null.
   */
  std::string getText(std::string_view key, std::string_view fallback = {}) const;
  /** A whole number from a number or a decimal text; nothing when absent, fractional or out of range. */
  std::optional<std::int64_t> getInteger(std::string_view key) const;
  /** getInteger, also nothing outside the 32-bit range. */
  std::optional<std::int32_t> getInt(std::string_view key) const;
  std::optional<double> getNumber(std::string_view key) const;
  /**
   * Present and meaningful: not null, not the empty text, not 0, not false (nor the texts "0" and
   * "false", which is how a serializer may write those). An error flag such as `err` is read so.
   */
  bool isSet(std::string_view key) const;
  /** The `_cmd` field as text; empty when absent. */
  std::string command() const { return getText("_cmd"); }

  SfsObject& set(std::string key, Value value);
  bool remove(std::string_view key);
  std::size_t size() const { return _fields.size(); }
  bool empty() const { return _fields.empty(); }

  /** The fields as one JSON object. */
  const Value& fields() const { return _fields; }

  bool operator==(const SfsObject& other) const { return _fields == other._fields; }

  /** The value as text under the rules of getText (for nested values). */
  static std::string textOf(const Value& value);
  /** The value as a whole number under the rules of getInteger. */
  static std::optional<std::int64_t> integerOf(const Value& value);

 private:
  Value _fields = Value::object();
};

}  // namespace platform::sfs::protocol
