#pragma once

#include <string>

#include "Canvas.hpp"
#include "Text.hpp"

namespace tools::assetgen {

/** The HUD alerts' art: toast and window panels, stars, badges, the casino chip and the notification pictures. */
class AlertPainter {
 public:
  explicit AlertPainter(Text& text) : _text(text) {}

  /** A glassy strip for passing messages. */
  Canvas toastPanel(int width, int height);
  /** A window's body: a deep panel with a gilded frame and a title band. */
  Canvas windowPanel(int width, int height, Color top, Color bottom);
  /** A five-pointed star, earned (gold) or not (grey). */
  Canvas star(bool earned, int size);
  /** A badge with an arrow going up, for a new level. */
  Canvas levelBadge();
  /** A fanned pair of cards, for the double-or-nothing messages. */
  Canvas cardsIcon();
  /** A pile of coins, for a collected bonus. */
  Canvas coinsIcon();
  /** The chip on the go button. */
  Canvas chip();
  /** The social network's mark on its buttons. */
  Canvas socialMark();
  /** A server notification's picture of `kind` ("shop", "rank") with its headline in the language. */
  Canvas notification(const std::string& kind, const std::string& headline, const std::string& line);

 private:
  void starShape(Canvas& canvas, float cx, float cy, float outer, Color color);

  Text& _text;
};

}  // namespace tools::assetgen
