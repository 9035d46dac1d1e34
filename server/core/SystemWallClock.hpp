/*
 * Supplies the time from the system clock, cut to whole milliseconds; it can step backwards when
 * the machine's time is set.
 */
#pragma once

#include <chrono>

#include "server/core/WallClock.hpp"

namespace server::core {

/** The machine's calendar clock. */
class SystemWallClock final : public WallClock {
 public:
  std::int64_t nowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace server::core
