#pragma once

#include <string>

#include "Canvas.hpp"
#include "Text.hpp"

namespace tools::assetgen {

/** The container's start-up art: the load screen, its loading texts, the login and alert panels and icons. */
class ContainerPainter {
 public:
  static constexpr int kLoadWidth = 1024;
  static constexpr int kLoadHeight = 768;

  explicit ContainerPainter(Text& text) : _text(text) {}

  /** The load screen: a casino table with a fan of cards and the game's name; what matters is in its middle 960 x 640. */
  Canvas loadBackground();
  /** "Loading..." in one language on a clear 400 x 40 strip. */
  Canvas preloaderText(const std::string& text);
  /** The connecting window's panel. */
  Canvas loginPanel();
  /** The alert window's panel. */
  Canvas alertPanel();
  /** The alert icons: "info", "success" or "lock". */
  Canvas alertIcon(const std::string& kind);
  /** The shops' panels: the chip shop's and the small out-of-chips shop's. */
  Canvas shopPanel(int width, int height);
  /** A pile of `coins` chips (1 to 5) on a clear 90 x 80 picture: the bigger the pack, the higher the pile. */
  Canvas coinPile(int coins);

 private:
  void card(Canvas& canvas, float cx, float cy, float angleDeg, const std::string& rank, const std::string& suit,
            bool red);
  void panel(Canvas& canvas, Color top, Color bottom);

  Text& _text;
};

}  // namespace tools::assetgen
