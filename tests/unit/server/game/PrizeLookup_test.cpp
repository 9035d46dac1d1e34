#include "server/game/PrizeLookup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include "server/game/StagePayTables.hpp"
#include "unit/server/game/CardNotation.hpp"

namespace server::game {
namespace {

// Every one of the 2 598 960 hands in the optimised build (the rule-based evaluator takes microseconds
// a hand, so this runs for tens of seconds); one in 101, spread over all of them, in the unoptimised
// sanitizer build.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kEvery = 101;
#else
constexpr int kEvery = 1;
#endif

/**
 * The five-card hands of every stage's table (each table once), against the rule-based evaluator. The
 * hand's order and the bet column change from hand to hand, so the lookup fills an entry from one hand of
 * a pattern and answers others of it, in other orders and suits.
 */
TEST(PrizeLookup, AgreesWithTheRuleBasedEvaluatorOnEveryHand) {
  std::set<const PayTable*> checked;
  for (int stage = StagePayTables::FIRST_STAGE; stage <= StagePayTables::LAST_STAGE; ++stage) {
    const PayTable* table = StagePayTables::find(stage);
    ASSERT_NE(table, nullptr);
    if (!checked.insert(table).second) continue;
    const PrizeLookup lookup(*table);
    long n = 0;
    int mismatches = 0;
    for (int a = 0; a < 52; ++a)
      for (int b = a + 1; b < 52; ++b)
        for (int c = b + 1; c < 52; ++c)
          for (int d = c + 1; d < 52; ++d)
            for (int e = d + 1; e < 52; ++e, ++n) {
              if (n % kEvery != 0) continue;
              HandEvaluator::Hand hand{a, b, c, d, e};
              std::rotate(hand.begin(), hand.begin() + n % 5, hand.end());
              if ((n / 5) % 2 == 1) std::swap(hand[0], hand[3]);
              const int column = static_cast<int>((n / 10) % PayTable::COLUMNS);
              const auto expected = HandEvaluator::evaluate(hand, *table, column);
              const auto got = lookup.evaluate(hand, column);
              const bool same =
                  expected.has_value() == got.has_value() &&
                  (!expected || (expected->prizeId == got->prizeId && expected->prizeIndex == got->prizeIndex &&
                                 expected->credits == got->credits && expected->slots == got->slots));
              if (!same && ++mismatches <= 5) {
                ADD_FAILURE() << "stage " << stage << " hand " << hand[0] << ' ' << hand[1] << ' ' << hand[2] << ' '
                              << hand[3] << ' ' << hand[4] << " column " << column;
              }
            }
    EXPECT_EQ(mismatches, 0) << "stage " << stage;
    EXPECT_EQ(n, 2598960);
    EXPECT_LE(lookup.filled(), PrizeLookup::kKeys);
  }
}

/**
 * Tables unlike the stages': where three of a kind pays nothing, a pair of a rank dealt three times is made
 * by two of its cards, not all of them; with two wild ranks a hand can hold five wild cards.
 */
TEST(PrizeLookup, AgreesWithTheRuleBasedEvaluatorOnTablesOfOtherShapes) {
  using Kind = PrizeRule::Kind;
  const std::array<int, PayTable::COLUMNS> bets = {1, 2, 3, 4, 5};
  const auto prize = [](int id, PrizeRule rule, int pays) {
    return PayTable::Prize{id, rule, {pays, 2 * pays, 3 * pays, 4 * pays, 5 * pays}};
  };
  const PayTable pairsOnly("Pairs", {prize(1, PrizeRule::pairOf(RankSet::all()), 1)}, bets);
  const PayTable twoWildRanks(
      "Twos and threes wild",
      {prize(1, PrizeRule::of(Kind::ThreeOfAKind), 1), prize(2, PrizeRule::of(Kind::Straight), 2),
       prize(3, PrizeRule::of(Kind::Flush), 3), prize(4, PrizeRule::of(Kind::FullHouse), 4),
       prize(5, PrizeRule::fourOf(RankSet::all()), 5), prize(6, PrizeRule::of(Kind::FourWilds), 6),
       prize(7, PrizeRule::of(Kind::FiveOfAKind), 7)},
      bets, RankSet{Card::TWO, Card::THREE});
  const std::vector<std::pair<const PayTable*, const char*>> chosen = {{&pairsOnly, "50 51 K0 52 30"},
                                                                       {&pairsOnly, "A0 A1 A2 A3 K0"},
                                                                       {&twoWildRanks, "20 31 22 23 30"},
                                                                       {&twoWildRanks, "20 31 22 K3 30"},
                                                                       {&twoWildRanks, "K0 31 22 K3 30"}};
  std::mt19937 gen(1312);
  for (const PayTable* table : {&pairsOnly, &twoWildRanks}) {
    const PrizeLookup lookup(*table);
    std::vector<HandEvaluator::Hand> hands;
    for (const auto& [of, cards] : chosen)
      if (of == table) hands.push_back(test::hand(cards));
    std::array<int, Card::COUNT> deck{};
    std::iota(deck.begin(), deck.end(), 0);
    for (int n = 0; n < 20000; ++n) {
      std::shuffle(deck.begin(), deck.end(), gen);
      hands.push_back({deck[0], deck[1], deck[2], deck[3], deck[4]});
    }
    for (const auto& hand : hands)
      for (int column = 0; column < PayTable::COLUMNS; ++column) {
        const auto expected = HandEvaluator::evaluate(hand, *table, column);
        const auto got = lookup.evaluate(hand, column);
        ASSERT_EQ(got.has_value(), expected.has_value()) << table->game() << " hand " << hand[0] << ' ' << hand[4];
        if (!expected) continue;
        EXPECT_EQ(got->prizeId, expected->prizeId) << table->game();
        EXPECT_EQ(got->slots, expected->slots) << table->game() << " hand " << hand[0] << ' ' << hand[4];
      }
  }
  EXPECT_EQ(PrizeLookup(pairsOnly).evaluate(test::hand("50 51 K0 52 30"), 0)->slots, (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace server::game
