#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "server/game/Card.hpp"
#include "server/game/HandEvaluator.hpp"
#include "server/game/PayTable.hpp"

namespace server::game {

/**
 * What a hand wins on one pay table, by table lookup. What a hand wins depends only on the ranks of its
 * natural cards (their multiset: the wild cards are the rest of the five), and on whether its natural
 * cards share one suit. That pattern is indexed without sorting the cards: each card adds a key to a sum
 * whose value tells the multiset apart from every other (see `PrizeLookup.cpp`). The cards that make a
 * prize are, in these tables, every card of some ranks (wild cards counting as one more rank), so the
 * table holds per pattern and bet column the best prize and those "making" ranks, and a hand's slots
 * follow from its cards' ranks. The rule-based `HandEvaluator` fills each entry the first time its
 * pattern is dealt at its bet column, so the answers are its answers; a prize that takes only some cards of a rank would
 * keep being answered by it.
 */
class PrizeLookup {
 public:
  /** The best prize of a hand in one column: its index in the table (none = nothing won) and its slots. */
  struct Found {
    int prizeIndex = -1;
    /** Bit i set: slot i makes the prize. */
    std::uint8_t slotMask = 0;
  };

  /** The table must outlive the lookup. */
  explicit PrizeLookup(const PayTable& table);

  /** The same answer as `HandEvaluator::evaluate(hand, table, column)`. */
  std::optional<HandEvaluator::Win> evaluate(const HandEvaluator::Hand& hand, int column) const;
  /** The best prize without building a `Win`; what `evaluate` costs besides its slot list. */
  Found find(const HandEvaluator::Hand& hand, int column) const;
  /** Patterns filled so far in some column (out of `kKeys`). */
  std::size_t filled() const;

  /** Distinct keys: the multisets of up to five natural ranks (at most four of a rank), times two (one suit or not). */
  static constexpr std::size_t kKeys = 2 * 8555;

 private:
  /** A card as the lookup sees it. */
  struct CardFacts {
    /** What the card adds to its hand's pattern sum (nothing for a wild card). */
    std::uint64_t patternTerm = 0;
    /** Its rank's bit, or the wild cards' bit past the king's. */
    std::uint16_t rankBit = 0;
    /** Its suit's bit; none for a wild card, which takes any suit. */
    std::uint8_t suitBit = 0;
  };

  /** The best prize of a pattern in one column. */
  struct Answer {
    /** The ranks whose cards make the prize (none when nothing is won), or `kByRules`. */
    std::uint16_t makers = 0;
    std::int8_t prize = -1;
    bool known = false;
  };
  /** The prize's cards are not all the cards of some ranks: the rule-based evaluator answers. */
  static constexpr std::uint16_t kByRules = 0xFFFF;

  /** Fills the pattern's answer in one column from the rule-based evaluator, on one hand of it. */
  void fill(std::size_t key, const HandEvaluator::Hand& hand, int column) const;
  Found byRules(const HandEvaluator::Hand& hand, int column) const;
  std::uint16_t rankBitOf(int code) const { return _cards[static_cast<std::size_t>(code)].rankBit; }

  const PayTable& _table;
  std::array<CardFacts, Card::COUNT> _cards{};
  /** By column, then pattern: a hand looks at one column, so each column's answers lie together. */
  mutable std::array<std::vector<Answer>, PayTable::COLUMNS> _answers;
};

}  // namespace server::game
