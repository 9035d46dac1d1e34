#pragma once

#include <cstdint>
#include <limits>

namespace games::videopoker::minigame {

/**
 * The prize arithmetic of the double-or-nothing game: the prize won after `steps` won steps is the
 * start prize doubled that many times, and the stake of the coming step is twice that. Values stop at
 * the largest 32-bit number instead of wrapping round, and a negative start counts as 0.
 */
struct MiniGamePrize {
  static constexpr int MAX = std::numeric_limits<std::int32_t>::max();

  static int won(int pi, int steps) {
    std::int64_t value = pi < 0 ? 0 : pi;
    for (int i = 0; i < steps && value > 0 && value < MAX; ++i) value *= 2;
    return value > MAX ? MAX : static_cast<int>(value);
  }
  static int next(int pi, int steps) { return won(pi, steps < MAX ? steps + 1 : steps); }
};

}  // namespace games::videopoker::minigame
