#pragma once

#include "Canvas.hpp"

namespace tools::assetgen {

/**
 * The win pop-up's art: a gold coin for the coin shower, the rays behind the pop-up, and the badge of
 * each win level (0 to 6): a ribbon whose colour warms and whose stars grow with the level.
 */
class PrizePainter {
 public:
  static constexpr int kLevels = 7;
  static constexpr int kCoinSize = 44;
  static constexpr int kRaysWidth = 560;
  static constexpr int kRaysHeight = 340;
  static constexpr int kBadgeWidth = 280;
  static constexpr int kBadgeHeight = 76;

  Canvas coin();
  Canvas rays();
  /** The badge of win level `level`, 0 to 6. */
  Canvas badge(int level);
};

}  // namespace tools::assetgen
