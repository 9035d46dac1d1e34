#pragma once

#include "server/game/RankSet.hpp"

namespace server::game {

/**
 * What a hand must hold to win one prize of a pay table. Wild cards stand for whatever card makes the
 * rule; "natural" rules count only hands without wild cards.
 */
struct PrizeRule {
  enum class Kind {
    PairOf,  ///< a pair of one of `ranks` (jacks or better, tens or better)
    TwoPair,
    ThreeOfAKind,
    Straight,
    Flush,
    FullHouse,
    FourOfAKind,     ///< four of one of `ranks`
    FourWithKicker,  ///< four of one of `ranks`, the fifth card one of `kickers`
    StraightFlush,
    RoyalFlush,      ///< ten to ace of one suit, without wild cards
    WildRoyalFlush,  ///< ten to ace of one suit, with at least one wild card
    FiveOfAKind,
    FourWilds,  ///< the four wild cards of a game whose wild rank is one rank
  };

  Kind kind;
  RankSet ranks = RankSet::all();
  RankSet kickers;

  static constexpr PrizeRule pairOf(RankSet ranks) { return {Kind::PairOf, ranks, {}}; }
  static constexpr PrizeRule of(Kind kind) { return {kind, RankSet::all(), {}}; }
  static constexpr PrizeRule fourOf(RankSet ranks) { return {Kind::FourOfAKind, ranks, {}}; }
  static constexpr PrizeRule fourWithKicker(RankSet ranks, RankSet kickers) {
    return {Kind::FourWithKicker, ranks, kickers};
  }
};

}  // namespace server::game
