#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Canvas.hpp"
#include "Text.hpp"

namespace tools::assetgen {

/**
 * The bonus slot's pictures: the cabinet, the prize table's panel, the seven reel figures (seven, bar,
 * bell, cherry, lemon, orange, plum, in the server's figure order) and the frames of the blurred strip
 * each row of a turning reel shows.
 */
class BonusPainter {
 public:
  static constexpr int kFigures = 7;
  static constexpr int kFigureWidth = 150;
  static constexpr int kFigureHeight = 130;
  static constexpr int kSpinFrames = 4;
  static constexpr int kPrizeTableWidth = 240;
  static constexpr int kPrizeTableHeight = 304;

  explicit BonusPainter(Text& text) : _text(text) {}

  /** Every picture with its file name. */
  std::vector<std::pair<std::string, Canvas>> paintAll();

 private:
  Canvas cabinet();
  Canvas figure(int index);
  Canvas prizeTable();
  /** Frame `frame` (from 0) of the turning strip of row `row` (0 top). */
  Canvas spinFrame(int row, int frame);

  Text& _text;
};

}  // namespace tools::assetgen
