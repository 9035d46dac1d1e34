#pragma once

#include "Canvas.hpp"

namespace tools::assetgen {

/**
 * The stage ranking pop-up's pictures: the window, the slot card behind each entry, the picture of a
 * player without one of his own, and the picture of an invitation slot. The sizes are those the pop-up's
 * drawing in ui/ranking.xml lays them out at.
 */
class RankingPainter {
 public:
  static constexpr int kWindowWidth = 820;
  static constexpr int kWindowHeight = 330;
  static constexpr int kSlotWidth = 128;
  static constexpr int kSlotHeight = 240;
  static constexpr int kPicture = 120;

  Canvas window();
  Canvas slot();
  Canvas defaultProfile();
  Canvas invite();
};

}  // namespace tools::assetgen
