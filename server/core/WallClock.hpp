#pragma once

#include <cstdint>

namespace server::core {

/** The calendar time the server stamps on records and answers, behind an interface so tests can set it. */
class WallClock {
 public:
  virtual ~WallClock() = default;
  /** Milliseconds since the Unix epoch. */
  virtual std::int64_t nowMs() const = 0;
  std::int64_t nowSeconds() const { return nowMs() / 1000; }
};

}  // namespace server::core
