#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Canvas.hpp"
#include "Text.hpp"

namespace tools::assetgen {

/**
 * The daily bonus window's pictures: the window, the three looks of a day tile (to come, today,
 * collected), the gift, the free-spins mark, the collected tick, the offer's panel and its discount badge.
 */
class DailyBonusPainter {
 public:
  static constexpr int kTileWidth = 112;
  static constexpr int kTileHeight = 256;

  explicit DailyBonusPainter(Text& text) : _text(text) {}

  /** Every picture with its file name. */
  std::vector<std::pair<std::string, Canvas>> paintAll();

 private:
  Canvas tile(Color top, Color bottom, Color edge);
  Canvas gift();
  Canvas spins();
  Canvas check();
  Canvas offerPanel();
  Canvas badge();

  Text& _text;
};

}  // namespace tools::assetgen
