#pragma once

#include "server/world/LevelBand.hpp"

namespace server::world {

/**
 * The experience ladder: level n starts at 500 × n × (n − 1) points (0, 1000, 3000, 6000, ...), so each
 * level asks 1000 points more than the one before. Level 50 is the top and has no end.
 */
class Levels {
 public:
  static constexpr int MAX_LEVEL = 50;

  /** The band of a level (clamped to 1 .. MAX_LEVEL). */
  static LevelBand band(int level);
  /** The band the given experience points fall in. */
  static LevelBand forPoints(long long points);
};

}  // namespace server::world
