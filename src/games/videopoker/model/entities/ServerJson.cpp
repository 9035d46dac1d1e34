/*
 * Parses server JSON into a document and reads its fields with forgiving conversions. Parsing runs
 * through a custom event handler that assembles the tree itself, so that it can keep very long
 * whole numbers as text and refuse excessive nesting. The field readers first fetch a value, with
 * null standing in for anything absent, and then convert by the value's actual type, so callers
 * need no checks of their own.
 */
#include "games/videopoker/model/entities/ServerJson.hpp"

#include <charconv>
#include <cmath>
#include <vector>

#include "framework/error/Errors.hpp"
#include "games/videopoker/model/entities/LenientNumber.hpp"

namespace games::videopoker::model::entities {

namespace {

using json = nlohmann::json;
using platform::base::Error;

bool isWholeNumberText(const std::string& text) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  // Rejects the empty text and a lone minus sign, which have no digits for the loop to test.
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

/** Builds the document as nlohmann's own builder does, but keeps oversized whole numbers as text. */
class ExactBuilder final : public nlohmann::json_sax<json> {
 public:
  json root;
  std::string error;

  bool null() override { return put(nullptr); }
  bool boolean(bool value) override { return put(value); }
  bool number_integer(number_integer_t value) override { return put(value); }
  bool number_unsigned(number_unsigned_t value) override { return put(value); }
  // The parser reports a whole number that does not fit 64 bits as a float, along with its source
  // text. 18446744073709551616 is therefore stored as a string with every digit, while 1.5 and 1e5
  // contain other characters and stay doubles.
  bool number_float(number_float_t value, const string_t& text) override {
    return isWholeNumberText(text) ? put(text) : put(value);
  }
  bool string(string_t& value) override { return put(std::move(value)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool key(string_t& key) override {
    // Held until the value arrives; place uses it as the slot name in the innermost open object.
    _key = std::move(key);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    error = "malformed JSON at byte " + std::to_string(position);
    return false;
  }

 private:
  // Stores a value at the current position and returns its address, which open needs in order to
  // descend into a new container.
  json* place(json value) {
    if (_open.empty()) {
      root = std::move(value);
      return &root;
    }
    json& parent = *_open.back();
    if (parent.is_object()) {
      // A repeated key finds the same slot again, so the last value wins.
      json& slot = parent[_key];
      slot = std::move(value);
      return &slot;
    }
    parent.push_back(std::move(value));
    return &parent.back();
  }
  bool put(json value) {
    place(std::move(value));
    return true;
  }
  bool open(json container) {
    // Checked before the container is added: with 256 already open, the next one is refused, and
    // returning false stops the parser.
    if (_open.size() >= static_cast<std::size_t>(ServerJson::MAX_DEPTH)) {
      error = "JSON nested deeper than " + std::to_string(ServerJson::MAX_DEPTH) + " levels";
      return false;
    }
    _open.push_back(place(std::move(container)));
    return true;
  }
  bool close() {
    _open.pop_back();
    return true;
  }

  // The containers still open, outermost first, as pointers into root. They stay valid because
  // only the innermost one grows; a parent gains no further element until its open child has
  // closed.
  std::vector<json*> _open;
  std::string _key;
};

// A static value, so that get can return a reference to it when there is no field to refer to.
const json& nullValue() {
  static const json none;
  return none;
}

std::string realText(double value) {
  if (!std::isfinite(value)) return {};
  // Whole values print without a fraction, 3.0 as "3". The bound keeps the cast within the range
  // of long long.
  if (value == std::trunc(value) && std::fabs(value) < 9.2e18) return std::to_string(static_cast<long long>(value));
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

platform::base::Result<json> ServerJson::parse(std::string_view text) {
  ExactBuilder builder;
  const bool ok = json::sax_parse(text.begin(), text.end(), &builder);
  if (!ok) {
    // Covers a stop that left no message of its own.
    if (builder.error.empty()) builder.error = "malformed JSON";
    return Error{framework::error::Errors::GENERAL_ERROR, builder.error};
  }
  return std::move(builder.root);
}

platform::base::Result<json> ServerJson::parseObject(std::string_view text) {
  auto parsed = parse(text);
  if (parsed && !parsed->is_object()) return Error{framework::error::Errors::GENERAL_ERROR, "JSON is not an object"};
  return parsed;
}

platform::base::Result<json> ServerJson::parseField(const json& answer, std::string_view key) {
  const json& value = get(answer, key);
  // An absent field arrives here as null and is returned as a successful null, so callers must
  // tell it apart from an error themselves.
  if (value.is_null() || value.is_object() || value.is_array()) return value;
  if (!value.is_string())
    return Error{framework::error::Errors::GENERAL_ERROR, "field " + std::string(key) + " holds no JSON text"};
  auto parsed = parse(value.get_ref<const std::string&>());
  // Keeps the error code and puts the field name in front of the parser's message.
  if (!parsed) return Error{parsed.error().code, "field " + std::string(key) + ": " + parsed.error().message};
  return parsed;
}

bool ServerJson::has(const json& object, std::string_view key) {
  // True also for a field that is present but null, a difference that get does not show.
  return object.is_object() && object.find(key) != object.end();
}

const json& ServerJson::get(const json& object, std::string_view key) {
  if (!object.is_object()) return nullValue();
  const auto it = object.find(key);
  return it == object.end() ? nullValue() : *it;
}

int ServerJson::toInt(const json& value) {
  switch (value.type()) {
    case json::value_t::number_integer: {
      const auto v = value.get<std::int64_t>();
      // Going through double loses digits only beyond 2^53, and values that large are clamped
      // anyway.
      return LenientNumber::clampToInt(static_cast<double>(v));
    }
    case json::value_t::number_unsigned:
      return LenientNumber::clampToInt(static_cast<double>(value.get<std::uint64_t>()));
    case json::value_t::number_float: return LenientNumber::clampToInt(value.get<double>());
    // Also the path for whole numbers that parse kept as text; they end up at the limits of int.
    case json::value_t::string: return LenientNumber::toInt(value.get_ref<const std::string&>());
    case json::value_t::boolean: return value.get<bool>() ? 1 : 0;
    default: return 0;
  }
}

double ServerJson::toReal(const json& value) {
  switch (value.type()) {
    case json::value_t::number_integer: return static_cast<double>(value.get<std::int64_t>());
    case json::value_t::number_unsigned: return static_cast<double>(value.get<std::uint64_t>());
    case json::value_t::number_float: return value.get<double>();
    case json::value_t::string: return LenientNumber::toReal(value.get_ref<const std::string&>());
    case json::value_t::boolean: return value.get<bool>() ? 1 : 0;
    default: return 0;
  }
}

bool ServerJson::toFlag(const json& value) {
  switch (value.type()) {
    case json::value_t::boolean: return value.get<bool>();
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return toReal(value) != 0;
    case json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      // Texts are compared exactly, so "TRUE" and "2" are false although the number 2 is true.
      return text == "true" || text == "1";
    }
    default: return false;
  }
}

std::string ServerJson::toText(const json& value) {
  switch (value.type()) {
    case json::value_t::string: return value.get<std::string>();
    // Converted straight from the integer, since a detour through double would alter long ids.
    case json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
    case json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
    case json::value_t::number_float: return realText(value.get<double>());
    case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    default: return {};
  }
}

}  // namespace games::videopoker::model::entities
