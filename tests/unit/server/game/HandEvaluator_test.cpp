/*
 * Checks the hand evaluator and the stage pay tables against answers reached in different ways. A
 * list of cases states which prize a hand wins in a given stage and which cards make it, and a
 * second test fails if a prize of a stage has no case in that list. The guide's example hands
 * confirm the prize ids, and a slow search through wild card substitutes confirms what the
 * evaluator concludes by reasoning. The last test checks the tables themselves. The tests share
 * constant data alone, so they can run in any order.
 */
#include "server/game/HandEvaluator.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "server/game/PrizeId.hpp"
#include "server/game/StagePayTables.hpp"
#include "unit/server/game/CardNotation.hpp"

namespace server::game {
namespace {

using test::hand;

// A hand is five words, each a rank character and a suit digit, in dealt order. The slots are
// zero-based positions in that order and must be listed ascending, since they are compared as a
// vector: in "Q0 40 Q2 61 92" the pair of queens is {0, 2}.
struct Case {
  int stage;
  const char* cards;
  int prizeId;  // 0: nothing won
  std::vector<int> slots;
};

// Shares the number space of the prize ids, so it works only as long as no prize has id 0: a case
// with that id is read as a hand that must win nothing.
constexpr int NONE = 0;

// Every prize of every stage, plus the near misses that tell the rules apart.
const std::vector<Case> CASES = {
    // 1 Jacks or Better
    {1, "J0 J3 40 61 92", PrizeId::JACKS_OR_BETTER, {0, 1}},
    {1, "T0 T3 40 61 92", NONE, {}},
    {1, "40 41 K0 K3 92", PrizeId::TWO_PAIR, {0, 1, 2, 3}},
    {1, "80 81 83 40 K2", PrizeId::THREE_OF_A_KIND, {0, 1, 2}},
    {1, "73 80 91 T2 J3", PrizeId::STRAIGHT, {0, 1, 2, 3, 4}},
    {1, "A0 21 32 43 50", PrizeId::STRAIGHT, {0, 1, 2, 3, 4}},
    {1, "Q0 K1 A2 23 30", NONE, {}},
    {1, "30 90 K0 60 Q0", PrizeId::FLUSH, {0, 1, 2, 3, 4}},
    {1, "51 50 52 K0 K3", PrizeId::FULL_HOUSE, {0, 1, 2, 3, 4}},
    {1, "20 21 22 23 K1", PrizeId::FOUR_OF_A_KIND, {0, 1, 2, 3}},
    {1, "81 91 T1 J1 Q1", PrizeId::STRAIGHT_FLUSH, {0, 1, 2, 3, 4}},
    {1, "A2 22 32 42 52", PrizeId::STRAIGHT_FLUSH, {0, 1, 2, 3, 4}},
    {1, "T0 J0 Q0 K0 A0", PrizeId::ROYAL_FLUSH, {0, 1, 2, 3, 4}},
    // 2 Tens or Better
    {2, "T2 T3 40 61 92", PrizeId::TENS_OR_BETTER, {0, 1}},
    {2, "90 93 40 61 K2", NONE, {}},
    {2, "40 41 K0 K3 92", PrizeId::TWO_PAIR, {0, 1, 2, 3}},
    {2, "80 81 83 40 K2", PrizeId::THREE_OF_A_KIND, {0, 1, 2}},
    {2, "T0 J1 Q2 K3 A0", PrizeId::STRAIGHT, {0, 1, 2, 3, 4}},
    {2, "30 90 K0 60 Q0", PrizeId::FLUSH, {0, 1, 2, 3, 4}},
    {2, "51 50 52 K0 K3", PrizeId::FULL_HOUSE, {0, 1, 2, 3, 4}},
    {2, "70 71 72 73 K1", PrizeId::FOUR_OF_A_KIND, {0, 1, 2, 3}},
    {2, "81 91 T1 J1 Q1", PrizeId::STRAIGHT_FLUSH, {0, 1, 2, 3, 4}},
    {2, "A3 K3 Q3 J3 T3", PrizeId::ROYAL_FLUSH, {0, 1, 2, 3, 4}},
    // 3 Bonus Poker: fours split by rank
    {3, "Q0 40 Q2 61 92", PrizeId::JACKS_OR_BETTER, {0, 2}},
    {3, "40 41 K0 K3 92", PrizeId::TWO_PAIR, {0, 1, 2, 3}},
    {3, "80 81 83 40 K2", PrizeId::THREE_OF_A_KIND, {0, 1, 2}},
    {3, "73 80 91 T2 J3", PrizeId::STRAIGHT, {0, 1, 2, 3, 4}},
    {3, "30 90 K0 60 Q0", PrizeId::FLUSH, {0, 1, 2, 3, 4}},
    {3, "51 50 52 K0 K3", PrizeId::FULL_HOUSE, {0, 1, 2, 3, 4}},
    {3, "K1 50 51 52 53", PrizeId::FOUR_FIVES_TO_KINGS, {1, 2, 3, 4}},
    {3, "40 41 42 43 K1", PrizeId::FOUR_TWOS_TO_FOURS, {0, 1, 2, 3}},
    {3, "81 91 T1 J1 Q1", PrizeId::STRAIGHT_FLUSH, {0, 1, 2, 3, 4}},
    {3, "A0 A1 A2 A3 K1", PrizeId::FOUR_ACES, {0, 1, 2, 3}},
    {3, "T0 J0 Q0 K0 A0", PrizeId::ROYAL_FLUSH, {0, 1, 2, 3, 4}},
    // 4 Double Bonus
    {4, "A0 A3 40 61 92", PrizeId::JACKS_OR_BETTER, {0, 1}},
    {4, "40 41 K0 K3 92", PrizeId::TWO_PAIR, {0, 1, 2, 3}},
    {4, "80 81 83 40 K2", PrizeId::THREE_OF_A_KIND, {0, 1, 2}},
    {4, "73 80 91 T2 J3", PrizeId::STRAIGHT, {0, 1, 2, 3, 4}},
    {4, "30 90 K0 60 Q0", PrizeId::FLUSH, {0, 1, 2, 3, 4}},
    {4, "51 50 52 K0 K3", PrizeId::FULL_HOUSE, {0, 1, 2, 3, 4}},
    {4, "J0 J1 J2 J3 21", PrizeId::FOUR_FIVES_TO_KINGS, {0, 1, 2, 3}},
    {4, "81 91 T1 J1 Q1", PrizeId::STRAIGHT_FLUSH, {0, 1, 2, 3, 4}},
    {4, "30 31 A2 32 33", PrizeId::FOUR_TWOS_TO_FOURS, {0, 1, 3, 4}},
    {4, "A0 A1 A2 A3 21", PrizeId::FOUR_ACES, {0, 1, 2, 3}},
    {4, "T0 J0 Q0 K0 A0", PrizeId::ROYAL_FLUSH, {0, 1, 2, 3, 4}},
    // 5 Deuces Wild: twos stand for any card; no pair pays
    {5, "A0 A3 40 61 92", NONE, {}},
    {5, "80 23 40 61 K2", NONE, {}},
    {5, "80 81 40 61 22", PrizeId::THREE_OF_A_KIND, {0, 1, 4}},
    {5, "A0 20 40 21 K2", PrizeId::THREE_OF_A_KIND, {0, 1, 3}},
    {5, "30 21 50 61 72", PrizeId::STRAIGHT, {0, 1, 2, 3, 4}},
    {5, "A0 21 22 40 51", PrizeId::STRAIGHT, {0, 1, 2, 3, 4}},
    {5, "30 90 K0 60 21", PrizeId::FLUSH, {0, 1, 2, 3, 4}},
    {5, "50 51 K0 K1 22", PrizeId::FULL_HOUSE, {0, 1, 2, 3, 4}},
    {5, "50 51 52 K0 21", PrizeId::FOUR_OF_A_KIND, {0, 1, 2, 4}},
    {5, "50 51 20 K0 21", PrizeId::FOUR_OF_A_KIND, {0, 1, 2, 4}},
    {5, "50 60 70 21 22", PrizeId::STRAIGHT_FLUSH, {0, 1, 2, 3, 4}},
    {5, "K0 K1 K2 K3 21", PrizeId::FIVE_OF_A_KIND, {0, 1, 2, 3, 4}},
    {5, "70 71 20 21 72", PrizeId::FIVE_OF_A_KIND, {0, 1, 2, 3, 4}},
    {5, "T1 J1 Q1 21 A1", PrizeId::WILD_ROYAL_FLUSH, {0, 1, 2, 3, 4}},
    {5, "20 21 22 23 K1", PrizeId::FOUR_DEUCES, {0, 1, 2, 3}},
    {5, "T2 J2 Q2 K2 A2", PrizeId::ROYAL_FLUSH, {0, 1, 2, 3, 4}},
    // 6 Double Double Bonus: kickers
    {6, "K0 K3 40 61 92", PrizeId::JACKS_OR_BETTER, {0, 1}},
    {6, "40 41 K0 K3 92", PrizeId::TWO_PAIR, {0, 1, 2, 3}},
    {6, "80 81 83 40 K2", PrizeId::THREE_OF_A_KIND, {0, 1, 2}},
    {6, "73 80 91 T2 J3", PrizeId::STRAIGHT, {0, 1, 2, 3, 4}},
    {6, "30 90 K0 60 Q0", PrizeId::FLUSH, {0, 1, 2, 3, 4}},
    {6, "51 50 52 K0 K3", PrizeId::FULL_HOUSE, {0, 1, 2, 3, 4}},
    {6, "90 91 92 93 A1", PrizeId::FOUR_FIVES_TO_KINGS, {0, 1, 2, 3}},
    {6, "81 91 T1 J1 Q1", PrizeId::STRAIGHT_FLUSH, {0, 1, 2, 3, 4}},
    {6, "23 22 21 20 K1", PrizeId::FOUR_LOW, {0, 1, 2, 3}},
    {6, "20 21 22 23 51", PrizeId::FOUR_LOW, {0, 1, 2, 3}},
    {6, "A0 A1 A2 A3 K1", PrizeId::FOUR_ACES, {0, 1, 2, 3}},
    {6, "A0 A1 A2 A3 51", PrizeId::FOUR_ACES, {0, 1, 2, 3}},
    {6, "30 31 32 33 A1", PrizeId::FOUR_LOW_WITH_KICKER, {0, 1, 2, 3, 4}},
    {6, "41 40 43 42 20", PrizeId::FOUR_LOW_WITH_KICKER, {0, 1, 2, 3, 4}},
    {6, "A0 A1 30 A2 A3", PrizeId::FOUR_ACES_WITH_KICKER, {0, 1, 2, 3, 4}},
    {6, "T0 J0 Q0 K0 A0", PrizeId::ROYAL_FLUSH, {0, 1, 2, 3, 4}},
    // 7 Super Double Bonus
    {7, "J0 J3 40 61 92", PrizeId::JACKS_OR_BETTER, {0, 1}},
    {7, "40 41 K0 K3 92", PrizeId::TWO_PAIR, {0, 1, 2, 3}},
    {7, "80 81 83 40 K2", PrizeId::THREE_OF_A_KIND, {0, 1, 2}},
    {7, "73 80 91 T2 J3", PrizeId::STRAIGHT, {0, 1, 2, 3, 4}},
    {7, "30 90 K0 60 Q0", PrizeId::FLUSH, {0, 1, 2, 3, 4}},
    {7, "51 50 52 K0 K3", PrizeId::FULL_HOUSE, {0, 1, 2, 3, 4}},
    {7, "T0 T1 T2 T3 21", PrizeId::FOUR_FIVES_TO_TENS, {0, 1, 2, 3}},
    {7, "30 31 32 33 A1", PrizeId::FOUR_TWOS_TO_FOURS, {0, 1, 2, 3}},
    {7, "81 91 T1 J1 Q1", PrizeId::STRAIGHT_FLUSH, {0, 1, 2, 3, 4}},
    {7, "Q0 Q1 Q2 Q3 41", PrizeId::FOUR_JACKS_TO_KINGS, {0, 1, 2, 3}},
    {7, "A0 A1 A2 A3 21", PrizeId::FOUR_ACES, {0, 1, 2, 3}},
    {7, "T0 J0 Q0 K0 A0", PrizeId::ROYAL_FLUSH, {0, 1, 2, 3, 4}},
    // 8 Triple Double Bonus
    {8, "J0 J3 40 61 92", PrizeId::JACKS_OR_BETTER, {0, 1}},
    {8, "40 41 K0 K3 92", PrizeId::TWO_PAIR, {0, 1, 2, 3}},
    {8, "80 81 83 40 K2", PrizeId::THREE_OF_A_KIND, {0, 1, 2}},
    {8, "73 80 91 T2 J3", PrizeId::STRAIGHT, {0, 1, 2, 3, 4}},
    {8, "30 90 K0 60 Q0", PrizeId::FLUSH, {0, 1, 2, 3, 4}},
    {8, "51 50 52 K0 K3", PrizeId::FULL_HOUSE, {0, 1, 2, 3, 4}},
    {8, "K0 K1 K2 K3 21", PrizeId::FOUR_FIVES_TO_KINGS, {0, 1, 2, 3}},
    {8, "81 91 T1 J1 Q1", PrizeId::STRAIGHT_FLUSH, {0, 1, 2, 3, 4}},
    {8, "40 41 42 43 Q1", PrizeId::FOUR_LOW, {0, 1, 2, 3}},
    {8, "A0 A1 A2 A3 Q1", PrizeId::FOUR_ACES, {0, 1, 2, 3}},
    {8, "40 41 42 43 21", PrizeId::FOUR_LOW_WITH_KICKER, {0, 1, 2, 3, 4}},
    {8, "A0 A1 A2 A3 41", PrizeId::FOUR_ACES_WITH_KICKER, {0, 1, 2, 3, 4}},
    {8, "T0 J0 Q0 K0 A0", PrizeId::ROYAL_FLUSH, {0, 1, 2, 3, 4}},
};

// Runs each case at all five bet columns, because the prize and its slots must not depend on the
// bet; only the credits may change with the column.
TEST(HandEvaluator, FindsTheBestPrizeOfEveryStage) {
  for (const auto& c : CASES) {
    // The pointer is null for a stage without a table, and it is dereferenced below, so the test
    // stops here rather than crash.
    const PayTable* table = StagePayTables::find(c.stage);
    ASSERT_NE(table, nullptr);
    for (int column = 0; column < PayTable::COLUMNS; ++column) {
      const auto win = HandEvaluator::evaluate(hand(c.cards), *table, column);
      // The checks further down read the win, which is empty for these hands, so the loop has to
      // move on before reaching them. The message may still read it: it is built only when the
      // expectation fails, which is when a win exists.
      if (c.prizeId == NONE) {
        EXPECT_FALSE(win) << "stage " << c.stage << " hand " << c.cards << " won prize " << win->prizeId;
        continue;
      }
      ASSERT_TRUE(win) << "stage " << c.stage << " hand " << c.cards;
      EXPECT_EQ(win->prizeId, c.prizeId) << "stage " << c.stage << " hand " << c.cards;
      // Slots must skip cards that take no part: "30 31 A2 32 33" is four threes with the ace in
      // slot 2, so stage 4 expects {0, 1, 3, 4}. Where a kicker counts toward the prize its slot
      // is listed too, as in stage 6 for "A0 A1 30 A2 A3".
      EXPECT_EQ(win->slots, c.slots) << "stage " << c.stage << " hand " << c.cards;
      // Looking the payout up through the win's own index also proves that the index points at a
      // row paying those credits in this column.
      EXPECT_EQ(win->credits, table->prizes()[win->prizeIndex].payouts[static_cast<std::size_t>(column)]);
    }
  }
}

// Works from the tables to the cases: a prize added to a stage without a case of its own fails
// here. The opposite mistake, a case naming a prize its stage does not pay, shows up in the test
// above.
TEST(HandEvaluator, CasesCoverEveryPrizeOfEveryStage) {
  for (int stage = StagePayTables::FIRST_STAGE; stage <= StagePayTables::LAST_STAGE; ++stage) {
    std::set<int> covered;
    for (const auto& c : CASES)
      if (c.stage == stage) covered.insert(c.prizeId);
    for (const auto& prize : StagePayTables::find(stage)->prizes())
      EXPECT_TRUE(covered.count(prize.id)) << "stage " << stage << " prize " << prize.id << " has no case";
  }
}

TEST(HandEvaluator, RoyalFlushPaysTheBonusAtTheTopBetOnly) {
  const PayTable& table = *StagePayTables::find(1);
  // Column 3 is a bet of four credits at 250 for each, so 1000. At the same rate the fifth column
  // would pay 1250; it pays 800 for each of five credits, 4000.
  EXPECT_EQ(HandEvaluator::evaluate(hand("T0 J0 Q0 K0 A0"), table, 3)->credits, 250 * 4);
  EXPECT_EQ(HandEvaluator::evaluate(hand("T0 J0 Q0 K0 A0"), table, 4)->credits, 800 * 5);
}

// The guide draws one example hand per prize id; padded to five cards, each must win its own prize in
// every stage that pays it. The one exception is the four of a kind of the deuces game: its example is
// four twos, which there are the four wild cards.
TEST(HandEvaluator, GuideExampleHandsWinTheirPrize) {
  // Raw card codes: the rank is the remainder by 13, from ace 0 to king 12. In the first hand 10
  // and 49 both leave 10, a pair of jacks. Ids 8 and 13 have identical cards, so which of the two
  // prizes they win depends on the table asked.
  const std::vector<std::pair<int, HandEvaluator::Hand>> examples = {
      {1, {10, 49, 3, 18, 34}},  {2, {35, 48, 3, 18, 30}},  {3, {16, 29, 12, 51, 34}}, {4, {33, 7, 46, 3, 18}},
      {5, {45, 7, 21, 35, 49}},  {6, {2, 8, 12, 5, 11}},    {7, {17, 4, 30, 12, 51}},  {8, {1, 14, 27, 40, 12}},
      {9, {20, 21, 22, 23, 24}}, {10, {9, 10, 11, 12, 0}},  {11, {11, 24, 37, 50, 3}}, {12, {3, 16, 29, 42, 12}},
      {13, {1, 14, 27, 40, 12}}, {14, {2, 15, 28, 41, 13}}, {15, {40, 27, 14, 1, 25}},
  };
  // Counts the hands really evaluated, because the loop skips prizes a stage does not pay and
  // would otherwise pass even if it skipped everything.
  int checked = 0;
  for (int stage = StagePayTables::FIRST_STAGE; stage <= StagePayTables::LAST_STAGE; ++stage) {
    const PayTable& table = *StagePayTables::find(stage);
    for (const auto& [id, cards] : examples) {
      if (!table.prizeById(id) || (id == PrizeId::FOUR_OF_A_KIND && !table.wildRanks().empty())) continue;
      const auto win = HandEvaluator::evaluate(cards, table, 0);
      ASSERT_TRUE(win) << "stage " << stage << " prize " << id;
      EXPECT_EQ(win->prizeId, id) << "stage " << stage;
      ++checked;
    }
  }
  // Fifteen examples over eight stages give at most 120 checks; falling to 40 or fewer would mean
  // that the filter above drops far more than the prizes a stage lacks.
  EXPECT_GT(checked, 40);
}

// Wild cards handled by reasoning must agree with trying every card in place of every wild card.
bool exhaustive(const HandEvaluator::Hand& cards, const PrizeRule& rule, RankSet wilds) {
  std::vector<int> wildSlots;
  for (int i = 0; i < 5; ++i)
    if (wilds.contains(Card::rank(cards[static_cast<std::size_t>(i)]))) wildSlots.push_back(i);
  const int w = static_cast<int>(wildSlots.size());
  // This rule counts the wild cards themselves, so no substitution can help or harm it.
  if (rule.kind == PrizeRule::Kind::FourWilds) return w >= 4;
  // A royal flush in this sense is made without wild cards. One made with their help belongs to
  // the separate wild royal rule, which is tried as a plain royal flush on the substituted hand.
  if (rule.kind == PrizeRule::Kind::RoyalFlush && w > 0) return false;
  const PrizeRule natural =
      rule.kind == PrizeRule::Kind::WildRoyalFlush ? PrizeRule::of(PrizeRule::Kind::RoyalFlush) : rule;
  // Without a wild card the hand could only be the natural royal flush, which is another prize.
  if (rule.kind == PrizeRule::Kind::WildRoyalFlush && w == 0) return false;
  // A deck holds four cards of a rank, so a fifth has to come from a wild card.
  if (rule.kind == PrizeRule::Kind::FiveOfAKind && w == 0) return false;
  // The number of substitutions is 52 to the power of the wild cards: 52, 2704 or 140608 for one,
  // two or three. Even five stay within a 32-bit int, at 380204032. With no wild card the single
  // round tests the hand as it is.
  int combos = 1;
  for (int i = 0; i < w; ++i) combos *= Card::COUNT;
  for (int n = 0; n < combos; ++n) {
    auto trial = cards;
    // Reads n as a number in base 52, one digit for each wild slot. With two wild cards, n = 107
    // puts card 107 % 52 = 3 in the first slot and card 107 / 52 = 2 in the second, so the outer
    // loop meets each combination once.
    int rest = n;
    for (int slot : wildSlots) {
      // A substitute may repeat a card already in the hand. Five of a kind depends on this: four
      // kings and a two can only become five kings by repeating one of them.
      trial[static_cast<std::size_t>(slot)] = rest % Card::COUNT;
      rest /= Card::COUNT;
    }
    // Settled here by counting ranks, without asking the evaluator: the hand qualifies when its
    // five cards share a single rank.
    if (natural.kind == PrizeRule::Kind::FiveOfAKind) {
      std::set<int> ranks;
      for (int c : trial) ranks.insert(Card::rank(c));
      if (ranks.size() == 1) return true;
      continue;
    }
    // The empty wild set makes the evaluator judge the substituted hand as ordinary cards, twos
    // included. One success is enough, since the question is whether some substitution wins.
    if (HandEvaluator::match(trial, natural, {})) return true;
  }
  return false;
}

// Compares only whether a rule matches, not which slots it reports. Twos are wild for the rules of
// all stages here, so rules from tables without wild cards are tried with them as well.
TEST(HandEvaluator, WildCardsAgreeWithTryingEverySubstitute) {
  // The fixed seed deals the same hands on each run with a given standard library, so a reported
  // mismatch can be reproduced.
  std::mt19937 gen(20240611);
  const RankSet deuces{Card::TWO};
  std::vector<PrizeRule> rules;
  for (int stage = StagePayTables::FIRST_STAGE; stage <= StagePayTables::LAST_STAGE; ++stage)
    for (const auto& p : StagePayTables::find(stage)->prizes()) {
      auto same = [&](const PrizeRule& r) {
        return r.kind == p.rule.kind && r.ranks == p.rule.ranks && r.kickers == p.rule.kickers;
      };
      // Stages share many rules, and one rule can cost 140608 trials for a hand, so a rule equal
      // in kind, ranks and kickers is kept once.
      if (std::none_of(rules.begin(), rules.end(), same)) rules.push_back(p.rule);
    }
  // Hands get fewer as substitutions multiply, which keeps the work per rule within bounds: at
  // most 300 x 52 = 15600 trials, then 100 x 2704 = 270400, then 2 x 140608 = 281216.
  const std::vector<std::pair<int, int>> plan = {{1, 300}, {2, 100}, {3, 2}};  // wild count, hands
  for (const auto& [wildCount, hands] : plan) {
    for (int h = 0; h < hands; ++h) {
      std::vector<int> deck;
      // The twos are left out so that the hand ends up with exactly the planned number of wild
      // cards.
      for (int c = 0; c < Card::COUNT; ++c)
        if (Card::rank(c) != Card::TWO) deck.push_back(c);
      std::shuffle(deck.begin(), deck.end(), gen);
      std::vector<int> twos = {Card::code(0, Card::TWO), Card::code(1, Card::TWO), Card::code(2, Card::TWO),
                               Card::code(3, Card::TWO)};
      std::shuffle(twos.begin(), twos.end(), gen);
      std::vector<int> cards(deck.begin(), deck.begin() + (5 - wildCount));
      cards.insert(cards.end(), twos.begin(), twos.begin() + wildCount);
      // Without this shuffle the wild cards would sit in the last slots of each hand.
      std::shuffle(cards.begin(), cards.end(), gen);
      HandEvaluator::Hand five{};
      std::copy(cards.begin(), cards.end(), five.begin());
      for (const auto& rule : rules)
        ASSERT_EQ(HandEvaluator::match(five, rule, deuces).has_value(), exhaustive(five, rule, deuces))
            << "rule " << static_cast<int>(rule.kind) << " hand " << five[0] << "," << five[1] << "," << five[2] << ","
            << five[3] << "," << five[4];
    }
  }
}

TEST(StagePayTables, TablesAreSound) {
  // Stages run from 1 to 8; these are the numbers just outside, which must give null and not a
  // neighbouring table.
  EXPECT_EQ(StagePayTables::find(0), nullptr);
  EXPECT_EQ(StagePayTables::find(9), nullptr);
  for (int stage = StagePayTables::FIRST_STAGE; stage <= StagePayTables::LAST_STAGE; ++stage) {
    const PayTable& table = *StagePayTables::find(stage);
    std::set<int> ids;
    // Starting from zero lets the first prize pass. Later prizes may equal the one before them at
    // the top bet, but not pay less.
    int previousTop = 0;
    for (const auto& prize : table.prizes()) {
      EXPECT_TRUE(ids.insert(prize.id).second) << "stage " << stage << " repeats prize " << prize.id;
      // Listed in increasing value at the top bet; every column pays in proportion to the bet.
      EXPECT_GE(prize.payouts[4], previousTop) << "stage " << stage << " prize " << prize.id;
      previousTop = prize.payouts[4];
      // Compares neighbouring columns up to the fifth, so a larger bet must pay strictly more for
      // the same prize.
      for (int k = 0; k < 4; ++k)
        EXPECT_LT(prize.payouts[static_cast<std::size_t>(k)], prize.payouts[static_cast<std::size_t>(k + 1)]);
    }
    EXPECT_LE(table.prizes().size(), 13u) << "the guide lists 13 prizes at most";
    for (int k = 0; k + 1 < PayTable::COLUMNS; ++k)
      EXPECT_LT(table.bets()[static_cast<std::size_t>(k)], table.bets()[static_cast<std::size_t>(k + 1)]);
    // A position outside 0 to 4 gives no bet, which lets callers refuse it without checking the
    // range first.
    EXPECT_FALSE(table.betAt(-1));
    EXPECT_FALSE(table.betAt(5));
  }
}

}  // namespace
}  // namespace server::game
