#pragma once

#include <string>

namespace server::game {

/**
 * A card code: suit index x 13 + rank index, 0 to 51. Rank index 0 is the ace, 1 to 9 the two to the
 * ten, 10 the jack, 11 the queen and 12 the king. The client's card images and the hand documents use
 * the same codes.
 */
class Card {
 public:
  static constexpr int COUNT = 52;
  static constexpr int RANKS = 13;
  static constexpr int SUITS = 4;

  static constexpr int ACE = 0;
  static constexpr int TWO = 1;
  static constexpr int THREE = 2;
  static constexpr int FOUR = 3;
  static constexpr int FIVE = 4;
  static constexpr int TEN = 9;
  static constexpr int JACK = 10;
  static constexpr int QUEEN = 11;
  static constexpr int KING = 12;

  static constexpr bool isValid(int code) { return code >= 0 && code < COUNT; }
  static constexpr int rank(int code) { return code % RANKS; }
  static constexpr int suit(int code) { return code / RANKS; }
  static constexpr int code(int suit, int rank) { return suit * RANKS + rank; }
  /** The number the pay table's `wildcard` list names a rank by: 1 the ace ... 12 the queen, 0 the king. */
  static constexpr int wildcardNumber(int rank) { return (rank + 1) % RANKS; }
};

}  // namespace server::game
