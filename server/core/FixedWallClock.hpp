#pragma once

#include "server/core/WallClock.hpp"

namespace server::core {

/** A wall clock that reads what the test sets. */
class FixedWallClock final : public WallClock {
 public:
  explicit FixedWallClock(std::int64_t ms) : _ms(ms) {}
  std::int64_t nowMs() const override { return _ms; }
  void set(std::int64_t ms) { _ms = ms; }
  void advanceMs(std::int64_t ms) { _ms += ms; }

 private:
  std::int64_t _ms;
};

}  // namespace server::core
