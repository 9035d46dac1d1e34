/*
 * Checks the video poker minigame's card draws and its prize doubling. The card tests feed a
 * scripted random source into a machine, draw a reference card, then ask for higher and lower
 * cards, which are judged against that reference. Order matters there, because the machine
 * remembers the reference between calls. The prize test needs no machine and runs a table of
 * inputs through two static functions.
 */
#include <gtest/gtest.h>

#include <limits>

#include "fakes/platform/random/ScriptedRandom.hpp"
#include "games/videopoker/minigame/MiniGameMachine.hpp"
#include "games/videopoker/minigame/MiniGamePrize.hpp"

namespace {

using games::videopoker::minigame::MiniGameMachine;
using games::videopoker::minigame::MiniGamePrize;

TEST(MiniGameMachine, RevealedCardsAreOfAnotherSuitAndOnTheRightSideOfTheReference) {
  for (unsigned seed = 0; seed < 400; ++seed) {
    testfakes::ScriptedRandom random(seed);
    MiniGameMachine machine(random);
    const bool last = seed % 2 == 1;
    // The upper bound is exclusive: {2, 13} yields 2 to 12 and {4, 11} yields 4 to 10, so a rank
    // always remains on both sides of the reference.
    const int reference = machine.getRandomCard(last ? std::pair{4, 11} : std::pair{2, 13});
    const int number = MiniGameMachine::numberOf(reference);
    ASSERT_GE(number, last ? 4 : 2) << "seed " << seed;
    ASSERT_LE(number, last ? 10 : 12) << "seed " << seed;
    for (bool force : {false, true}) {
      const int upper = machine.getUpperCard(force);
      const int lower = machine.getLowerCard(force);
      EXPECT_GT(MiniGameMachine::numberOf(upper), number);
      EXPECT_LT(MiniGameMachine::numberOf(lower), number);
      EXPECT_NE(MiniGameMachine::suitOf(upper), MiniGameMachine::suitOf(reference));
      EXPECT_NE(MiniGameMachine::suitOf(lower), MiniGameMachine::suitOf(reference));
      // Checked only for the narrow range: below a reference of 2 the ace is the sole choice,
      // whereas 4 or more leaves other low ranks.
      if (force && last) {
        EXPECT_NE(MiniGameMachine::numberOf(lower), MiniGameMachine::ACE) << "seed " << seed;
      }
      for (int id : {upper, lower}) {
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 52);
      }
    }
  }
}

TEST(MiniGameMachine, TheCardShownIsTheImageOfTheSameRankAndSuit) {
  testfakes::ScriptedRandom random;
  random.push({4, 2});  // number 2 + 4 = 6, suit 2
  MiniGameMachine machine(random);
  const int id = machine.getRandomCard({2, 13});
  // Suits count from zero and numbers from one, giving 32 here.
  EXPECT_EQ(id, 2 * 13 + 6);
  EXPECT_EQ(MiniGameMachine::codeOf(id) % 13, 5) << "rank index 5 is the six";
  EXPECT_EQ(MiniGameMachine::codeOf(MiniGameMachine::idOf(0, MiniGameMachine::ACE)), 0) << "aces count low";
}

// A press judged before any reference card must still name a real card.
TEST(MiniGameMachine, CardsDrawnBeforeAnyReferenceAreRealCards) {
  testfakes::ScriptedRandom random;
  MiniGameMachine machine(random);
  for (int i = 0; i < 50; ++i)
    for (int id : {machine.getUpperCard(), machine.getLowerCard(true)}) {
      EXPECT_GE(id, 1);
      EXPECT_LE(id, 52);
    }
}

TEST(MiniGamePrize, DoublesPerWonStepAndStopsAtTheLargestNumber) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int pi, steps, won, next;
  };
  // 10 after 3 steps is 10 * 8 = 80, then 160. Doubling 0x40000000 would exceed the int maximum by
  // one, so it clamps. Zero and negative stakes give 0, even with a huge step count for zero.
  for (const Case& c : {Case{10, 0, 10, 20}, Case{10, 3, 80, 160}, Case{0, 5, 0, 0}, Case{-5, 2, 0, 0},
                        Case{0x40000000, 0, 0x40000000, kMax}, Case{0x40000000, 2, kMax, kMax},
                        Case{kMax, kMax, kMax, kMax}, Case{0, kMax, 0, 0}}) {
    EXPECT_EQ(MiniGamePrize::won(c.pi, c.steps), c.won) << c.pi << " after " << c.steps;
    EXPECT_EQ(MiniGamePrize::next(c.pi, c.steps), c.next) << c.pi << " after " << c.steps;
  }
}

}  // namespace
