/*
 * Plays whole mini-games through their buttons and cards and checks what the player sees against
 * what is reported back. A test makes an offer, waits for the reference card, presses higher,
 * lower or close, picks a face-down card and moves the clock to the millisecond where something is
 * due. The other tests cover the three card layouts, number limits, the slide per platform and the
 * tutorial. Several tests make more than one offer, so counters either are reset or carry over
 * from the earlier game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "games/videopoker/model/constants/VideoPokerStatus.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "unit/games/videopoker/minijuego/MiniGameFixture.hpp"

namespace minigametest {
namespace {

using games::videopoker::model::constants::VideoPokerStatus;

int number(int id) { return MiniGameMachine::numberOf(id); }
int suit(int id) { return MiniGameMachine::suitOf(id); }

// One game from offer to end. With {1, 3, "HLHH", 5, {10, 20, 40, 80}} three steps are won, the
// prize doubling from 10 to 80, and the fourth is lost, which reports 3 + 2 = 5. Standing reports
// the steps won so far: "HS" gives 1 and "S" gives 0.
struct PlayCase {
  int clase, dat;
  const char* plays;  // H higher, L lower, S stand
  int reported;
  std::vector<int> won;  // the won display at each reference card
};

// Each step reveals a card that agrees with the server's count: right while steps remain, wrong after.
TEST_F(MiniGameTest, TheReportedCountFollowsTheServersDecision) {
  const PlayCase cases[] = {
      {1, 3, "HLHH", 5, {10, 20, 40, 80}},
      {1, 0, "L", 2, {10}},
      {1, 2, "HS", 1, {10, 20}},
      {1, 2, "S", 0, {10}},
      {2, 1, "L", 1, {10}},
      {7, 2, "H", 4, {10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("class ") + std::to_string(c.clase) + " dat " + std::to_string(c.dat) + " " + c.plays);
    // The cases share one fixture, so what the previous game left behind would spoil the counts
    // below.
    completions = 0;
    ready.clear();
    // The position in the table picks the layout: cases 0, 1 and 2 get tipo 1, 2 and 3, and case 3
    // starts again at 1.
    offer(c.clase, c.dat, 10, 1 + static_cast<int>(&c - cases) % 3);
    std::vector<int> won;
    for (const char* play = c.plays; *play; ++play) {
      ASSERT_TRUE(waitForReference());
      // Read before the play, so a step that is then lost or declined still adds its amount: "HS"
      // yields 10 and 20.
      won.push_back(panel().wonDisplay().value());
      const int reference = panel().referenceId();
      // The card revealed proves the player wrong on the last step only; another class loses anyway.
      const bool lastAtReference = game->lastStep();
      if (*play == 'S') {
        click(panel().buttonClose());
        break;
      }
      click(*play == 'H' ? panel().buttonMayor() : panel().buttonMenor());
      ASSERT_EQ(panel().phase(), Phase::Picking);
      pick(panel().faceDownCards().size() - 1);
      const int revealed = panel().revealedId();
      const bool higher = number(revealed) > number(reference);
      // The comparison flips on the losing step: H must reveal a higher number while steps remain
      // and a number that is not higher on the last one, and L the reverse.
      EXPECT_EQ(higher, (*play == 'H') != lastAtReference) << "reference " << reference << " revealed " << revealed;
      EXPECT_NE(suit(revealed), suit(reference));
      if (lastAtReference) {
        EXPECT_TRUE(number(reference) >= 4 && number(reference) <= 10) << "the losing reference has room on both sides";
      }
      advance(1100);
    }
    // Together with the 1100 ms after the pick this passes the 1500 ms a lost game takes to end.
    advance(2000);
    EXPECT_EQ(won, c.won);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(game->stepsPlayed(), c.reported);
    const auto moments = readyValues();
    EXPECT_EQ(std::count(moments.begin(), moments.end(), "hideMiniGame"), 1);
    // The game is taken off and its slide out runs to the end before the next case makes its
    // offer.
    view->handle("hideMiniGame");
    advance(1000);
  }
}

TEST_F(MiniGameTest, ALostStepEndsAfterASecondAndAHalfAndIsReportedAsLostOnly) {
  // With dat 0 the very first step is lost, and the reported count is 0 + 2 = 2, the number that
  // also appears as the event's label.
  offer(1, 0, 25);
  ASSERT_TRUE(waitForReference());
  click(panel().buttonMayor());
  pick();
  EXPECT_EQ(statuses.back(), VideoPokerStatus::MINI_GAME_YOU_LOSE);
  // 1499 ms and then 1 ms pin the end to exactly 1500 ms after the pick.
  advance(1499);
  EXPECT_EQ(completions, 0);
  advance(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(game->stepsPlayed(), 2);
  ASSERT_EQ(analytics().events.size(), 1u);
  EXPECT_EQ(analytics().events[0], "tp_1|Mini Juego - PLAYER LOSE|2");
  advance(3000);
  EXPECT_EQ(analytics().events.size(), 1u) << "a lost game sends no winner's event";
}

TEST_F(MiniGameTest, AOneStepGameEndsASecondAfterItsWin) {
  // Although dat is 3, a class 2 game is over after one won step, so 1 is reported and no second
  // reference card is awaited.
  offer(2, 3, 25, 2);
  ASSERT_TRUE(waitForReference());
  click(panel().buttonMenor());
  pick(2);
  EXPECT_EQ(statuses.back(), VideoPokerStatus::MINI_GAME_YOU_WIN);
  advance(999);
  EXPECT_EQ(completions, 0);
  advance(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(game->stepsPlayed(), 1);
  EXPECT_TRUE(analytics().events.empty());
}

// A start prize of 0 gives the next display nothing to count; the reference card comes all the same.
TEST_F(MiniGameTest, AZeroPrizeStillDrawsTheReferenceCard) {
  offer(1, 2, 0);
  advance(100);
  EXPECT_EQ(panel().phase(), Phase::Choosing);
  EXPECT_EQ(statuses, std::vector<std::string>{VideoPokerStatus::MINI_GAME});
  click(panel().buttonClose());
  // Closing completes the game on the press itself, with no time passing in between.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(game->stepsPlayed(), 0);
}

TEST_F(MiniGameTest, HigherAndLowerTakeNoPressBeforeTheReferenceCard) {
  offer(1, 2, 500);
  // After 900 ms the count towards 500 is still running, which is the state this test needs; a
  // small prize could already have reached its reference card.
  advance(900);
  ASSERT_EQ(panel().phase(), Phase::Counting);
  EXPECT_EQ(panel().buttonMayor().currentFrame(), 2) << "inactive look";
  click(panel().buttonMayor());
  click(panel().buttonMenor());
  EXPECT_EQ(panel().phase(), Phase::Counting);
  EXPECT_TRUE(statuses.empty());
  EXPECT_EQ(game->stepsPlayed(), 0);
  ASSERT_TRUE(waitForReference());
  EXPECT_EQ(panel().buttonMayor().currentFrame(), 1);
  // Standing is taken from the first count on.
  offer(1, 2, 500);
  advance(900);
  click(panel().buttonClose());
  // The first game was left unfinished, so the single completion belongs to this second one.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(game->stepsPlayed(), 0);
  advance(2000);
  EXPECT_EQ(panel().phase(), Phase::Ended) << "no reference card after the end";
}

TEST_F(MiniGameTest, PrizesAndCountsNeverWrapRound) {
  // The prize is 2^30. One doubling makes 2^31, one more than an int can hold, so the displays
  // must stop at 2147483647 instead of turning negative.
  offer(1, 3, 0x40000000);
  for (int step = 0; step < 3; ++step) {
    ASSERT_TRUE(waitForReference()) << "step " << step;
    EXPECT_GT(panel().wonDisplay().value(), 0);
    // Once both amounts sit at the ceiling they are equal, hence "greater or equal".
    EXPECT_GE(panel().nextDisplay().value(), panel().wonDisplay().value());
    click(panel().buttonMayor());
    pick();
  }
  ASSERT_TRUE(waitForReference()) << "a prize at its ceiling still leads to the next card";
  advance(1000);
  EXPECT_EQ(panel().wonDisplay().value(), std::numeric_limits<int>::max());

  // A lost step reports dat + 2, which here would overflow; the count has to stay at the largest
  // int.
  offer(9, std::numeric_limits<int>::max(), 10);
  ASSERT_TRUE(waitForReference());
  click(panel().buttonMayor());
  pick();
  advance(1500);
  EXPECT_EQ(game->stepsPlayed(), std::numeric_limits<int>::max());
}

TEST_F(MiniGameTest, HoldersShowOnlyTheLatestCards) {
  offer(1, 3, 10, 2);
  for (int step = 0; step < 3; ++step) {
    ASSERT_TRUE(waitForReference());
    EXPECT_FALSE(panel().showedCard().visible()) << "hidden again at each reference card";
    click(panel().buttonMayor());
    // A different card is taken at each step, so the single child found at the end shows that
    // earlier cards were removed from the holders.
    pick(static_cast<std::size_t>(step));
    EXPECT_TRUE(panel().showedCard().visible());
  }
  EXPECT_EQ(panel().randomCardHolder().numChildren(), 1);
  EXPECT_EQ(panel().showedCard().numChildren(), 1);
}

TEST_F(MiniGameTest, TheRowIsHighlightedCardByCardEveryTwoSeconds) {
  offer(1, 2, 10, 2);
  ASSERT_TRUE(waitForReference());
  const auto& cards = panel().faceDownCards();
  ASSERT_EQ(cards.size(), 4u);
  click(panel().buttonMayor());
  EXPECT_EQ(statuses.back(), VideoPokerStatus::MINI_GAME_PICK_CARD);
  // The first highlight is due at 2000 ms: nothing at 1999, then 1 ms more inside the loop.
  advance(1999);
  EXPECT_FALSE(panel().cardOverlay().visible());
  for (int tick = 0; tick < 5; ++tick) {
    advance(tick == 0 ? 1 : 2000);
    // The fifth tick wraps round, 4 % 4 = 0, so the highlight is back on the first card when the
    // loop ends.
    const auto& lit = *cards[static_cast<std::size_t>(tick % 4)];
    EXPECT_TRUE(panel().cardOverlay().visible());
    EXPECT_EQ(panel().cardOverlay().x(), lit.x()) << "tick " << tick;
  }
  pick(0);  // the card under the highlight: the highlight takes no pointer
  EXPECT_EQ(panel().phase(), Phase::Revealed);
  EXPECT_FALSE(panel().highlightRunning());
  EXPECT_FALSE(panel().cardOverlay().visible());
  EXPECT_EQ(panel().showedCard().x(), cards[0]->x());
}

TEST_F(MiniGameTest, TheCarouselRunsItsCardsOneSecondApartAndStopsWhereTheyAre) {
  offer(1, 2, 10, 3);
  ASSERT_TRUE(waitForReference());
  const auto& cards = panel().faceDownCards();
  ASSERT_EQ(cards.size(), 5u);
  const double from = panel().anchorFromX(), to = panel().anchorToX();
  click(panel().buttonMayor());
  advance(3500);  // btnCard5 left at 0 s, btnCard4 at 1 s, ... btnCard2 at 3 s
  for (std::size_t i = 0; i < 5; ++i) {
    // Card i leaves after 4 - i seconds. At 3.5 s the cards with index 4 down to 1 are under way
    // and index 0 still waits.
    const bool started = 4 - i <= 3;
    EXPECT_EQ(cards[i]->x() < from, started) << "btnCard" << i + 1;
  }
  // The clock now stands at 9.1 s, 0.1 s into the second run, so the last card must lie strictly
  // between both anchors.
  advance(5600);  // btnCard1 left at 4 s and arrived at 9 s: the run starts again
  EXPECT_LT(cards[4]->x(), from);
  EXPECT_GT(cards[4]->x(), to);
  advance(300);
  // The positions are copied because the cards are live objects; comparing them with themselves
  // later would prove nothing.
  std::vector<double> where;
  for (const auto& card : cards) where.push_back(card->x());
  pick(4);
  advance(300);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(cards[i]->x(), where[i]) << "btnCard" << i + 1 << " stays";
  EXPECT_EQ(panel().showedCard().x(), where[4]);
}

TEST_F(MiniGameTest, ThePileKeepsTheRevealedCardInItsPlace) {
  offer(1, 2, 10, 1);
  ASSERT_TRUE(waitForReference());
  const double x = panel().showedCard().x();
  // Unlike the row, this layout shows its highlight as soon as the reference card is there.
  EXPECT_TRUE(panel().cardOverlay().visible());
  click(panel().buttonMenor());
  pick();
  EXPECT_EQ(panel().showedCard().x(), x);
}

struct SlideCase {
  const char* platform;
  bool fromBelow;
};

TEST_F(MiniGameTest, TheGameSlidesInByPlatformAndAlwaysLeavesDownwards) {
  for (const SlideCase c : {SlideCase{"android", true}, SlideCase{"ios", true}, SlideCase{"web", false},
                            SlideCase{"ipad", false}, SlideCase{"desktop", false}}) {
    SCOPED_TRACE(c.platform);
    // The platform is set ahead of the offer, because the starting position is already read right
    // after it.
    framework::config::ConfigData::me().setValue("platform", c.platform);
    offer(1, 1, 10);
    const double start = game->y();
    EXPECT_EQ(start > 0, c.fromBelow);
    EXPECT_TRUE(view->cardsContainer()->cacheAsBitmap());
    advance(800);
    // Phones rest at 0; the others rest 20 above half the stage height, which is 364 on a stage
    // 768 high.
    EXPECT_EQ(game->y(), c.fromBelow ? 0.0 : stage->stageHeight() / 2 - 20);
    click(panel().buttonClose());
    view->handle("hideMiniGame");
    EXPECT_FALSE(view->cardsContainer()->cacheAsBitmap());
    // The slide out needs its 800 ms before the game is detached and the view lets go of it.
    advance(800);
    EXPECT_EQ(game->parent(), nullptr);
    EXPECT_EQ(view->minijuego, nullptr);
  }
}

// Without an offer on the view there is nothing to play: the show ends at once, so the hand goes on.
TEST_F(MiniGameTest, AShowWithoutAGameEndsAtOnce) {
  view->handle("showMiniGame");
  EXPECT_EQ(readyValues(), std::vector<std::string>{"hideMiniGame"});
}

TEST_F(MiniGameTest, TheTutorialIsOfferedOnceWhereAllowed) {
  auto& config = framework::config::ConfigData::me();
  config.setValue("tutorialDobleNada", true);
  offer(1, 1, 10);
  EXPECT_FALSE(game->tutorial()) << "the standalone machine has no advanced tutorial";
  // The request flag is used up even when no tutorial could be shown.
  EXPECT_FALSE(config.getValue("tutorialDobleNada").toBool());

  games::videopoker::settings::VideoPokerSettings::me().machineSettings()->hasAdvancedTutorial = true;
  config.setValue("tutorialDobleNada", true);
  offer(1, 1, 10);
  ASSERT_TRUE(game->tutorial());
  ASSERT_TRUE(waitForReference());
  click(panel().buttonMayor());
  advance(100);
  EXPECT_FALSE(game->tutorial()) << "the first press completes it";
  // Completion is stored on the device, and this entry outweighs the flag that is set again below.
  EXPECT_EQ(platform::store::LocalStore::getLocal("vpStandalone").get("IDS_MINIJUEGO_STEP_"), 1);

  config.setValue("tutorialDobleNada", true);
  offer(1, 1, 10);
  EXPECT_FALSE(game->tutorial()) << "a completed tutorial is not shown again";
}

}  // namespace
}  // namespace minigametest
