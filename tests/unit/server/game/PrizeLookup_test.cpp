#include "server/game/PrizeLookup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "server/game/StagePayTables.hpp"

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

}  // namespace
}  // namespace server::game
