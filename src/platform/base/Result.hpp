#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace platform::base {

/** What went wrong with outside data (a file, a socket, a server document): a code and a readable message. */
struct Error {
  int code = 0;
  std::string message;
};

/** A value, or the Error that prevented it. Bad outside data travels as this, never as an exception. */
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : _state(std::move(value)) {}      // NOLINT(google-explicit-constructor)
  Result(Error error) : _state(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return std::holds_alternative<T>(_state); }
  explicit operator bool() const { return ok(); }

  const T& value() const& {
    assert(ok());
    return std::get<T>(_state);
  }
  T& value() & {
    assert(ok());
    return std::get<T>(_state);
  }
  T&& value() && {
    assert(ok());
    return std::get<T>(std::move(_state));
  }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }

  const Error& error() const {
    assert(!ok());
    return std::get<Error>(_state);
  }
  T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

 private:
  std::variant<T, Error> _state;
};

/** Result of an operation that gives nothing back on success. */
struct Nothing {};
using Status = Result<Nothing>;
inline Status okStatus() { return Nothing{}; }

}  // namespace platform::base
