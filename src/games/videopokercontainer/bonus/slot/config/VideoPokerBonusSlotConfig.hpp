#pragma once

#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

namespace games::videopokercontainer::bonus::slot::config {

/** The reel layout: where the first reel stands, a reel's box (its width is the pitch) and the gap. */
struct VideoPokerBonusSlotConfig {
  platform::display::Point spinnerPosition{0, 0};
  platform::display::Rectangle spinnerRect{0, 0, 186, 400};
  double spinnerHSpace = 14;

  static const VideoPokerBonusSlotConfig& me() {
    static const VideoPokerBonusSlotConfig config;
    return config;
  }
  /** The x of reel i. */
  double reelX(int i) const { return spinnerPosition.x + (spinnerRect.width + spinnerHSpace) * i; }
};

}  // namespace games::videopokercontainer::bonus::slot::config
