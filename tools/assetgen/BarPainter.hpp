#pragma once

#include <string>

#include "Canvas.hpp"
#include "Text.hpp"

namespace tools::assetgen {

/**
 * The bottom bar's art: the bar itself, the menu's button, panel and item icons, the top-gainers
 * strip and the ranking window with its kind icons.
 */
class BarPainter {
 public:
  static constexpr int kKinds = 8;

  explicit BarPainter(Text& text) : _text(text) {}

  /** The strip along the bottom edge, 1024 x 64. */
  Canvas bottomBar();
  /** The round menu button; lit under the pointer. */
  Canvas menuButton(bool lit);
  /** The menu's pop-up panel. */
  Canvas menuPanel();
  /** A round item button of the menu: "help", "soundOn", "soundOff", "socialOn", "socialOff", "socialIdle". */
  Canvas menuIcon(const std::string& kind);
  /** The top-gainers strip's board, 880 x 116. */
  Canvas stripBoard();
  /** The ranking window's board, 900 x 620. */
  Canvas rankingWindow();
  /** The picture of ranking kind 1 to 8. */
  Canvas kindIcon(int kind);
  /** The three steps of the podium. */
  Canvas podium();

 private:
  Text& _text;
};

}  // namespace tools::assetgen
