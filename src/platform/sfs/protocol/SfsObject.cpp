/*
 * Keeps an answer's fields in one JSON object and converts them on reading. The getters look a
 * field up with `find` and then apply the conversion for the type it holds, giving an empty
 * optional or the fallback where none fits. The static `textOf` and `integerOf` carry the rules,
 * so nested values can be read the same way as fields.
 */
#include "platform/sfs/protocol/SfsObject.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/base/Text.hpp"

namespace platform::sfs::protocol {

namespace {

// 2^63 as a double; every double below it in magnitude converts to int64 without overflow.
constexpr double kInt64Bound = 9223372036854775808.0;

// The bounds are uneven because -2^63 fits in an int64 and 2^63 does not. 3.0 gives 3, while 3.5,
// NaN and infinity give nothing.
std::optional<std::int64_t> wholeOf(double d) {
  if (!std::isfinite(d) || d != std::floor(d) || d >= kInt64Bound || d < -kInt64Bound) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
  // Integer parsing goes first to keep large values exact: 9223372036854775807 read as a double
  // would round up to 2^63 and be refused. The double attempt then admits other spellings of a
  // whole value.
  if (const auto v = base::parseNumber<std::int64_t>(text)) return v;
  if (const auto d = base::parseNumber<double>(text)) return wholeOf(*d);
  return std::nullopt;
}

std::string shortest(double d) {
  // Whole values below 2^53 are printed as integers, so 1000000.0 becomes "1000000" where
  // `to_chars` would choose "1e+06". NaN and infinity give an empty text.
  if (auto whole = wholeOf(d); whole && std::fabs(d) < 9007199254740992.0) return std::to_string(*whole);
  if (!std::isfinite(d)) return {};
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d);
  return ec == std::errc() ? std::string(buf, p) : std::string();
}

}  // namespace

SfsObject::SfsObject(Value fields) {
  // `_fields` must remain an object, since lookups and `set` use it by key; any other value leaves
  // the empty default in place.
  if (fields.is_object()) _fields = std::move(fields);
}

const SfsObject::Value* SfsObject::find(std::string_view key) const {
  auto it = _fields.find(key);
  return it == _fields.end() ? nullptr : &*it;
}

bool SfsObject::has(std::string_view key) const { return find(key) != nullptr; }

std::string SfsObject::textOf(const Value& v) {
  switch (v.type()) {
    case Value::value_t::string: return v.get_ref<const std::string&>();
    case Value::value_t::number_integer: return std::to_string(v.get<std::int64_t>());
    case Value::value_t::number_unsigned: return std::to_string(v.get<std::uint64_t>());
    case Value::value_t::number_float: return shortest(v.get<double>());
    case Value::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case Value::value_t::object:
    // The `replace` handler substitutes invalid UTF-8 inside strings, where the default handler
    // would throw.
    case Value::value_t::array: return v.dump(-1, ' ', false, Value::error_handler_t::replace);
    default: return {};
  }
}

std::optional<std::int64_t> SfsObject::integerOf(const Value& v) {
  switch (v.type()) {
    case Value::value_t::number_integer: return v.get<std::int64_t>();
    case Value::value_t::number_unsigned: {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return static_cast<std::int64_t>(u);
    }
    case Value::value_t::number_float: return wholeOf(v.get<double>());
    case Value::value_t::string: return parseInteger(v.get_ref<const std::string&>());
    default: return std::nullopt;
  }
}

std::string SfsObject::getText(std::string_view key, std::string_view fallback) const {
  const Value* v = find(key);
  // A null field counts as present for `has`, yet reads as the fallback here.
  if (!v || v->is_null()) return std::string(fallback);
  return textOf(*v);
}

std::optional<std::int64_t> SfsObject::getInteger(std::string_view key) const {
  const Value* v = find(key);
  return v ? integerOf(*v) : std::nullopt;
}

std::optional<std::int32_t> SfsObject::getInt(std::string_view key) const {
  auto v = getInteger(key);
  if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*v);
}

std::optional<double> SfsObject::getNumber(std::string_view key) const {
  const Value* v = find(key);
  if (!v) return std::nullopt;
  if (v->is_number()) return v->get<double>();
  if (v->is_string()) {
    if (const auto d = base::parseNumber<double>(v->get_ref<const std::string&>())) return d;
  }
  return std::nullopt;
}

bool SfsObject::isSet(std::string_view key) const {
  const Value* v = find(key);
  if (!v || v->is_null()) return false;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0.0;
  if (v->is_string()) {
    const auto& s = v->get_ref<const std::string&>();
    // Only these exact texts count as unset, so "0.0" is set, and so is an empty object or array.
    return !s.empty() && s != "0" && s != "false";
  }
  return true;
}

SfsObject& SfsObject::set(std::string key, Value value) {
  _fields[std::move(key)] = std::move(value);
  return *this;
}

bool SfsObject::remove(std::string_view key) {
  auto it = _fields.find(key);
  if (it == _fields.end()) return false;
  _fields.erase(it);
  return true;
}

}  // namespace platform::sfs::protocol
