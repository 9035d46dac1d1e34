/*
 * Works out experience bands from the closed formula for a level's start, which stays well inside
 * an int up to the top level.
 */
#include "server/world/Levels.hpp"

#include <algorithm>
#include <limits>

namespace server::world {

namespace {

int startOf(int level) { return 500 * level * (level - 1); }

}  // namespace

LevelBand Levels::band(int level) {
  level = std::clamp(level, 1, MAX_LEVEL);
  const int end = level == MAX_LEVEL ? std::numeric_limits<int>::max() : startOf(level + 1);
  return LevelBand{level, startOf(level), end};
}

// 2999 points give level 2 and 3000 give level 3; negative points stay at level 1.
LevelBand Levels::forPoints(long long points) {
  int level = 1;
  while (level < MAX_LEVEL && points >= startOf(level + 1)) {
    ++level;
  }
  return band(level);
}

}  // namespace server::world
