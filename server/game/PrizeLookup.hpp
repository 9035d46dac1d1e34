#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "server/game/HandEvaluator.hpp"
#include "server/game/PayTable.hpp"

namespace server::game {

/**
 * What a hand wins on one pay table, by table lookup. What a hand wins depends only on the ranks of its
 * natural cards, how many wild cards it holds and whether its natural cards share one suit; the cards
 * that make the prize follow from where those cards lie. So a hand is keyed by that pattern (a perfect
 * index over the multisets of ranks) and its cards are put in a canonical order (naturals by rank,
 * then wilds, each keeping its order in the hand); the table holds, per key and bet column, the best
 * prize and its cards in canonical places, which map back to the hand's slots. The rule-based
 * `HandEvaluator` fills each entry the first time its pattern is dealt, so the answers are its answers.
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
  /** Patterns filled so far (out of `kKeys`). */
  std::size_t filled() const;

  /** Distinct keys: the multisets of up to five of the 13 ranks, times two (one suit or not). */
  static constexpr std::size_t kKeys = 2 * 8568;

 private:
  struct Entry {
    bool known = false;
    std::array<std::int8_t, PayTable::COLUMNS> prize{};
    std::array<std::uint8_t, PayTable::COLUMNS> canonicalSlots{};
  };
  struct Pattern {
    std::size_t key = 0;
    /** The hand's slot at each canonical place. */
    std::array<std::uint8_t, 5> slotAt{};
  };

  Pattern patternOf(const HandEvaluator::Hand& hand) const;
  const Entry& entry(const Pattern& pattern, const HandEvaluator::Hand& hand) const;

  /** A card as the pattern sees it: its rank (wilds past the king) and its suit's bit (none for wilds). */
  struct CardFacts {
    std::uint8_t sortRank = 0;
    std::uint8_t suitBit = 0;
  };

  const PayTable& _table;
  std::array<CardFacts, 52> _cards{};
  mutable std::vector<Entry> _entries;
};

}  // namespace server::game
