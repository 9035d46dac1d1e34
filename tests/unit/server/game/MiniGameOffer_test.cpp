/*
 * Checks the arithmetic of the double-or-nothing offer and of the stage challenges. Offers are
 * built from plain values or drawn from a scripted random source, whose queued words must match
 * the order in which the draw reads them. Challenges are read from short XML texts and then fed
 * one hand at a time; each call updates the progress record that the next call continues from.
 */
#include "server/game/MiniGameOffer.hpp"

#include <gtest/gtest.h>

#include "server/game/StageChallenge.hpp"
#include "unit/server/game/ScriptedRandom.hpp"

namespace server::game {
namespace {

TEST(MiniGameOffer, AcceptsOnlyTheCountsTheClientCanReport) {
  struct Case {
    int clase, dat;
    std::vector<int> accepted;
  };
  // For classes 1 and 2, a player may stand after 0 to dat won steps, and dat + 2 reports losing
  // the next one. With dat 3 that accepts 0 to 3 and 5, but not 4. Class 2 with dat 1 has no
  // further step to lose, so 3 is refused.
  for (const Case& c :
       std::vector<Case>{{1, 0, {0, 2}}, {1, 3, {0, 1, 2, 3, 5}}, {2, 0, {0, 2}}, {2, 1, {0, 1}}, {7, 2, {0, 4}}}) {
    const MiniGameOffer offer{1, c.clase, 1, 0, c.dat, 10};
    for (int steps = -1; steps <= 8; ++steps) {
      const bool expected = std::find(c.accepted.begin(), c.accepted.end(), steps) != c.accepted.end();
      EXPECT_EQ(offer.accepts(steps), expected) << "class " << c.clase << " dat " << c.dat << " steps " << steps;
    }
  }
  // Each won step doubles the start prize: 10 becomes 80 after three, while 5 is the losing count
  // and pays nothing.
  const MiniGameOffer three{1, 1, 1, 0, 3, 10};
  EXPECT_EQ(three.finalPrize(0), 10);
  EXPECT_EQ(three.finalPrize(3), 80);
  EXPECT_EQ(three.finalPrize(5), 0);
  EXPECT_EQ((MiniGameOffer{1, 2, 1, 0, 1, 10}.finalPrize(1)), 20);
}

TEST(MiniGameOffer, DrawsEvenStepsUpToTheCap) {
  test::ScriptedRandom random;
  random.stackOffer(1, 3, 5, 5);  // five even draws won: the cap, no losing draw needed
  auto offer = MiniGameOffer::draw(random, 9, 40);
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->clase, 1);
  EXPECT_EQ(offer->tipo, 3);
  EXPECT_EQ(offer->dat, 5);
  EXPECT_EQ(offer->data()["pi"], 40);
  EXPECT_EQ(random.left(), 0u);

  // Winning the single step reaches the cap, so no losing word is queued and the next draw finds
  // the source empty.
  random.stackOffer(2, 1, 1, 1);
  EXPECT_EQ(MiniGameOffer::draw(random, 9, 40)->dat, 1) << "a class-2 game has one step";
  EXPECT_FALSE(MiniGameOffer::draw(random, 9, 40)) << "a failed source offers nothing";
}

TEST(StageChallenge, CountsTowardEachStarAsItsTypeSays) {
  const StageChallenge hands(1, "<reto><objetivo>2</objetivo><objetivo>3</objetivo><objetivo>5</objetivo></reto>");
  accounts::UserStage p;
  EXPECT_EQ(hands.record(p, false, 0, 0), 0);
  EXPECT_EQ(hands.record(p, true, 1, 1), 0);
  EXPECT_EQ(hands.record(p, true, 3, 2), 1);
  EXPECT_EQ(hands.object(p), (nlohmann::json{{"estadoActualReto", 2}, {"retoActual", 2}}));
  for (const std::int64_t state : {std::int64_t{0}, std::int64_t{-3}, std::int64_t{1} << 40}) {
    p.estadoReto = state;
    EXPECT_EQ(hands.text(p), hands.object(p).dump()) << "the text is the object written, for " << state;
  }

  // One prize per star; the count starts again at each star but the last keeps its count.
  const StageChallenge prize(2,
                             "<reto><objetivo modificador=\"7\">1</objetivo><objetivo modificador=\"6\">2</objetivo>"
                             "<objetivo modificador=\"5\">1</objetivo></reto>");
  accounts::UserStage q;
  EXPECT_EQ(prize.record(q, true, 6, 9), 0);
  EXPECT_EQ(prize.record(q, true, 7, 9), 1);
  EXPECT_EQ(q.estadoReto, 0);
  prize.record(q, true, 6, 9);
  prize.record(q, true, 6, 9);
  EXPECT_EQ(prize.record(q, true, 5, 9), 1);
  EXPECT_TRUE(prize.completed(q));
  EXPECT_EQ(prize.object(q), (nlohmann::json{{"estadoActualReto", 1}, {"retoActual", 3}}));
  EXPECT_EQ(prize.record(q, true, 5, 9), 0) << "nothing counts after the last star";

  const StageChallenge credits(3,
                               "<reto><objetivo>100</objetivo><objetivo>200</objetivo><objetivo>300</objetivo></reto>");
  accounts::UserStage r;
  // 250 passes the targets 100 and 200 but not 300. The credits count here even though the hand is
  // passed as not won.
  EXPECT_EQ(credits.record(r, false, 0, 250), 2) << "one big win can earn several stars";
  EXPECT_FALSE(StageChallenge(3, "not xml").targets().size());
}

}  // namespace
}  // namespace server::game
