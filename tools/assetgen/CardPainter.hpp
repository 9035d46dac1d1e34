#pragma once

#include <string>

#include "Canvas.hpp"
#include "Text.hpp"

namespace tools::assetgen {

/**
 * The card set: the face of every card code (suit index x 13 + rank index; suits in the order clubs,
 * diamonds, hearts, spades; rank index 0 the ace, 1 to 9 the two to the ten, 10 to 12 jack, queen,
 * king) and the back.
 */
class CardPainter {
 public:
  static constexpr int kWidth = 170;
  static constexpr int kHeight = 240;

  explicit CardPainter(Text& text) : _text(text) {}

  Canvas face(int code);
  Canvas back();

 private:
  void blank(Canvas& card);
  void corners(Canvas& card, const std::string& rank, const std::string& suit, Color ink);
  void pips(Canvas& card, int count, const std::string& suit, Color ink);
  void court(Canvas& card, int rankIndex, const std::string& suit, Color ink, bool red);

  Text& _text;
};

}  // namespace tools::assetgen
