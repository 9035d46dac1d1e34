#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Canvas.hpp"
#include "Text.hpp"

namespace tools::assetgen {

/**
 * The double-or-nothing screen's pictures: the face-down card and the pile, the reference card's
 * holder, the highlight glow, the higher, lower and stand buttons in their active and inactive looks,
 * the attract shine, the sparkle and the column the background strip is tiled from.
 */
class MiniGamePainter {
 public:
  static constexpr int kCardWidth = 100;
  static constexpr int kCardHeight = 136;
  static constexpr int kStripHeight = 361;
  /** Rows of the strip left clear above the band, so the machine's info panel stays in view. */
  static constexpr int kStripClear = 105;

  explicit MiniGamePainter(Text& text) : _text(text) {}

  /** Every picture with its file name. */
  std::vector<std::pair<std::string, Canvas>> paintAll();

 private:
  Canvas cardBack();
  Canvas pile();
  Canvas holder();
  Canvas glow();
  Canvas arrowButton(bool up, bool active);
  Canvas standButton(bool active);
  Canvas shine();
  Canvas sparkle();
  Canvas stripColumn();

  Text& _text;
};

}  // namespace tools::assetgen
