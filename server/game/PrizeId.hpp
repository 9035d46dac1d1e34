#pragma once

namespace server::game {

/**
 * The prize ids the pay tables use. An id means the same hand in every table, and the client's guide
 * draws an example hand for the ids 1 to 17, so each id here is the hand its example shows. 16 (four 4s
 * and a 2) and 17 (four 2s and a 4) would only repeat 14, so no table uses them; the hands the guide has
 * no example for take ids from 18 on.
 */
struct PrizeId {
  static constexpr int JACKS_OR_BETTER = 1;
  static constexpr int TENS_OR_BETTER = 2;
  static constexpr int TWO_PAIR = 3;
  static constexpr int THREE_OF_A_KIND = 4;
  static constexpr int STRAIGHT = 5;
  static constexpr int FLUSH = 6;
  static constexpr int FULL_HOUSE = 7;
  static constexpr int FOUR_OF_A_KIND = 8;
  static constexpr int STRAIGHT_FLUSH = 9;
  static constexpr int ROYAL_FLUSH = 10;
  static constexpr int FOUR_JACKS_TO_KINGS = 11;
  static constexpr int FOUR_TWOS_TO_FOURS = 12;
  static constexpr int FOUR_DEUCES = 13;
  /** Four 2s, 3s or 4s with an ace, 2, 3 or 4 beside them (a kicker game). */
  static constexpr int FOUR_LOW_WITH_KICKER = 14;
  /** Four 2s, 3s or 4s without that kicker (a kicker game; the guide's example shows a king beside). */
  static constexpr int FOUR_LOW = 15;
  static constexpr int FOUR_ACES = 18;
  static constexpr int FOUR_FIVES_TO_KINGS = 19;
  static constexpr int FOUR_ACES_WITH_KICKER = 20;
  static constexpr int FIVE_OF_A_KIND = 21;
  static constexpr int WILD_ROYAL_FLUSH = 22;
  static constexpr int FOUR_FIVES_TO_TENS = 23;
};

}  // namespace server::game
