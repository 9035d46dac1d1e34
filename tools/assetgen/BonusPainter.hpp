#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Canvas.hpp"
#include "Text.hpp"

namespace tools::assetgen {

/**
 * The bonus slot's pictures: the cabinet, the seven reel figures (seven, bar, bell, cherry, lemon,
 * orange, plum, in the server's figure order) and the blurred strip a turning reel shows.
 */
class BonusPainter {
 public:
  static constexpr int kFigures = 7;
  static constexpr int kFigureWidth = 150;
  static constexpr int kFigureHeight = 130;

  explicit BonusPainter(Text& text) : _text(text) {}

  /** Every picture with its file name. */
  std::vector<std::pair<std::string, Canvas>> paintAll();

 private:
  Canvas cabinet();
  Canvas figure(int index);
  Canvas spinStrip();

  Text& _text;
};

}  // namespace tools::assetgen
