#pragma once

#include <cstdint>
#include <initializer_list>

#include "server/game/Card.hpp"

namespace server::game {

/** A set of card ranks (rank indexes 0 = ace ... 12 = king), as a bit mask. */
class RankSet {
 public:
  constexpr RankSet() = default;
  constexpr RankSet(std::initializer_list<int> ranks) {
    for (int r : ranks) _bits = static_cast<std::uint16_t>(_bits | (1u << r));
  }
  /** The ranks from `first` to `last`, both included. */
  static constexpr RankSet range(int first, int last) {
    RankSet set;
    for (int r = first; r <= last; ++r) set._bits = static_cast<std::uint16_t>(set._bits | (1u << r));
    return set;
  }
  static constexpr RankSet all() { return range(0, Card::RANKS - 1); }

  constexpr bool contains(int rank) const { return (_bits >> rank) & 1u; }
  constexpr bool empty() const { return _bits == 0; }
  constexpr std::uint16_t bits() const { return _bits; }
  constexpr bool operator==(const RankSet&) const = default;

 private:
  std::uint16_t _bits = 0;
};

}  // namespace server::game
