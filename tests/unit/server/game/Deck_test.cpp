#include "server/game/Deck.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <vector>

#include "server/game/SecureRandomSource.hpp"
#include "unit/server/game/ScriptedRandom.hpp"

namespace server::game {
namespace {

using test::ScriptedRandom;

TEST(RandomSource, RejectsDrawsThatWouldFavourLowNumbers) {
  // For a bound of 3 the top of the 32-bit range (4294967295 >= 4294967295 - 4294967296 % 3) is thrown away.
  ScriptedRandom random({0xFFFFFFFFu, 7u});
  EXPECT_EQ(random.below(3), 7u % 3);
  EXPECT_EQ(random.left(), 0u);
  EXPECT_FALSE(random.below(3)) << "a failed source gives no number";
}

TEST(Deck, ShuffleIsAPermutationDrivenByTheSource) {
  // Every draw 0 swaps each position with the first: the top card ends up being card 1.
  std::deque<std::uint32_t> zeros(51, 0u);
  ScriptedRandom random(zeros);
  auto deck = Deck::shuffled(random);
  ASSERT_TRUE(deck);
  EXPECT_EQ(random.calls(), 1) << "the whole shuffle is one draw from the source";
  EXPECT_EQ(deck->cards().front(), 1);
  EXPECT_EQ(std::set<int>(deck->cards().begin(), deck->cards().end()).size(), 52u);

  SecureRandomSource secure;
  auto a = Deck::shuffled(secure);
  auto b = Deck::shuffled(secure);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(std::set<int>(a->cards().begin(), a->cards().end()).size(), 52u);
  EXPECT_NE(a->cards(), b->cards());
}

// The secure source serves small draws from a block: across several blocks no draw repeats another.
TEST(SecureRandomSource, SmallDrawsAcrossBlocksNeverRepeat) {
  SecureRandomSource secure;
  std::set<std::vector<std::uint8_t>> seen;
  for (int i = 0; i < 1000; ++i) {
    std::vector<std::uint8_t> bytes(13);  // not a divisor of the block: draws straddle its end
    ASSERT_TRUE(secure.fill(bytes));
    EXPECT_TRUE(seen.insert(bytes).second) << "draw " << i;
  }
  std::vector<std::uint8_t> large(10'000);
  ASSERT_TRUE(secure.fill(large));
  EXPECT_GT(std::set<std::uint8_t>(large.begin(), large.end()).size(), 200u);
}

TEST(Deck, AStackedDeckComesOutAsStackedEvenPastARejectedDraw) {
  ScriptedRandom random;
  random.stackDeck({51, 0, 13, 26, 39});
  ScriptedRandom rejecting;
  // The first step's bound is 52: a word in the biased top range is thrown away and drawn again.
  rejecting.push(0xFFFFFFFFu);
  for (std::size_t i = 0; i < 50; ++i) rejecting.push(0u);
  rejecting.push(5u);  // the redraw for the first step
  auto stacked = Deck::shuffled(random);
  auto redrawn = Deck::shuffled(rejecting);
  ASSERT_TRUE(stacked && redrawn);
  EXPECT_EQ(std::vector<int>(stacked->cards().begin(), stacked->cards().begin() + 5),
            (std::vector<int>{51, 0, 13, 26, 39}));
  EXPECT_EQ(redrawn->cards()[51], 5) << "the redraw, not the rejected word, picked the bottom card";
  EXPECT_EQ(rejecting.left(), 0u);
}

TEST(Deck, AFailingSourceDealsNothing) {
  ScriptedRandom random({1, 2, 3});
  EXPECT_FALSE(Deck::shuffled(random));
}

TEST(Deck, StoredTextReadsBackAndBadTextIsRefused) {
  SecureRandomSource secure;
  auto deck = Deck::shuffled(secure);
  ASSERT_TRUE(deck);
  const int top = deck->draw();
  auto back = Deck::fromText(deck->text());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->cards(), deck->cards());
  EXPECT_EQ(back->size(), 51u);
  EXPECT_NE(back->cards().front(), top);

  for (const char* bad : {"1,1", "1,52", "-1", "1,,2", "a", "1, 2", "1,2,", ",1", "+1", "3x", "99999999999"}) EXPECT_FALSE(Deck::fromText(bad)) << bad;
}

}  // namespace
}  // namespace server::game
