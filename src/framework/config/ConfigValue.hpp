#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <variant>

namespace framework::config {

/**
 * One settings value: none, a text, a whole number, true/false or a real. Readers that want a text
 * take `text()`, the value's text form, so the number 1 and the text "1" read alike.
 */
class ConfigValue {
 public:
  using Storage = std::variant<std::monostate, std::string, int, bool, double>;

  ConfigValue() = default;
  ConfigValue(std::string v) : _v(std::move(v)) {}    // NOLINT(google-explicit-constructor)
  ConfigValue(const char* v) : _v(std::string(v)) {}  // NOLINT(google-explicit-constructor)
  ConfigValue(bool v) : _v(v) {}                      // NOLINT(google-explicit-constructor)
  ConfigValue(double v) : _v(v) {}                    // NOLINT(google-explicit-constructor)
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) ConfigValue(T v)
      : _v(static_cast<int>(v)) {}  // NOLINT(google-explicit-constructor)

  bool isNone() const { return std::holds_alternative<std::monostate>(_v); }
  bool isText() const { return std::holds_alternative<std::string>(_v); }
  bool isInt() const { return std::holds_alternative<int>(_v); }
  bool isBool() const { return std::holds_alternative<bool>(_v); }
  bool isDouble() const { return std::holds_alternative<double>(_v); }

  /** none "", a text itself, numbers in decimal ("1", "1.5"), true/false "true"/"false". */
  std::string text() const;
  /** A whole number: an int, a real without fraction, a text that is one; none otherwise. */
  std::optional<int> toInt() const;
  /** true/false themselves, numbers when not 0, the texts "true" and "1"; everything else false. */
  bool toBool() const;

  const Storage& storage() const { return _v; }
  bool operator==(const ConfigValue&) const = default;

 private:
  Storage _v;
};

}  // namespace framework::config
