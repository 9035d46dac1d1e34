#pragma once

#include <utility>

#include "platform/random/RandomSource.hpp"

namespace games::videopoker::minigame {

/**
 * Picks the cards of the double-or-nothing game. A card is a suit s (0 to 3) and a number n (1 to 13,
 * the Ace lowest, the King highest); its id is s * 13 + n (1 to 52), shown with the card image of code
 * id - 1. The picker remembers the reference card it drew last; the cards it reveals are always of
 * another suit and strictly above or below the reference's number.
 */
class MiniGameMachine {
 public:
  static constexpr int SUITS = 4;
  static constexpr int ACE = 1;
  static constexpr int KING = 13;

  explicit MiniGameMachine(platform::random::RandomSource& random);

  /**
   * A reference card: its number drawn uniformly from `numbers.first` to `numbers.second` - 1 (kept
   * within 2 to 12, so either choice can win), its suit from 0 to 3.
   */
  int getRandomCard(std::pair<int, int> numbers);
  /** A card of another suit with a number above the reference's. */
  int getUpperCard(bool force = false);
  /** A card of another suit with a number below the reference's; with `force` never an Ace. */
  int getLowerCard(bool force = false);

  /** The reference card's number, 0 before the first draw. */
  int referenceNumber() const { return _number; }
  int referenceSuit() const { return _suit; }

  static int idOf(int suit, int number) { return suit * KING + number; }
  static int numberOf(int id) { return (id - 1) % KING + 1; }
  static int suitOf(int id) { return (id - 1) / KING; }
  /** The card-image code of a mini-game card id. */
  static int codeOf(int id) { return id - 1; }

 private:
  int otherSuit();
  /** Uniform in low .. high (both included). */
  int between(int low, int high);

  platform::random::RandomSource& _random;
  int _number = 0;
  int _suit = 0;
};

}  // namespace games::videopoker::minigame
