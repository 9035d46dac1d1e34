#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/Result.hpp"

namespace games::videopoker::model::entities {

/**
 * The server's JSON, parsed and read the lenient way the records need: a field absent from an object
 * (or any field of something that is not an object) reads as its type's empty value, 0, false or the
 * empty text. Nothing here throws.
 */
class ServerJson {
 public:
  using json = nlohmann::json;

  /**
   * Parses JSON text. Whole numbers too large for 64 bits are kept as their decimal text, so ids of
   * any length stay exact. Malformed text, or nesting deeper than `MAX_DEPTH`, is an error naming
   * the position; the error's code is `Errors::GENERAL_ERROR`.
   */
  static platform::base::Result<json> parse(std::string_view text);
  /** As `parse`, and the value must be an object. */
  static platform::base::Result<json> parseObject(std::string_view text);

  /**
   * A field of a server answer that holds JSON text: the parsed value; a value that already is an
   * object or array as it stands; null when the field is absent or null. Text that does not parse is
   * an error naming the field.
   */
  static platform::base::Result<json> parseField(const json& answer, std::string_view key);

  static bool has(const json& object, std::string_view key);
  /** The field, or a null value when absent or when `object` is not an object. */
  static const json& get(const json& object, std::string_view key);

  static int intOf(const json& object, std::string_view key) { return toInt(get(object, key)); }
  static double realOf(const json& object, std::string_view key) { return toReal(get(object, key)); }
  static bool flagOf(const json& object, std::string_view key) { return toFlag(get(object, key)); }
  static std::string textOf(const json& object, std::string_view key) { return toText(get(object, key)); }

  /** Numbers truncated and held to 32 bits, texts read as numbers, true 1; everything else 0. */
  static int toInt(const json& value);
  static double toReal(const json& value);
  /** true, numbers other than 0, the texts "true" and "1"; everything else false. */
  static bool toFlag(const json& value);
  /**
   * Texts as they stand, whole numbers as their exact decimal digits, other numbers in their
   * shortest form, flags "true"/"false"; null, objects and arrays the empty text.
   */
  static std::string toText(const json& value);

  static constexpr int MAX_DEPTH = 256;
};

}  // namespace games::videopoker::model::entities
