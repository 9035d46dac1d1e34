/*
 * Plays the deal, draw, discard and clear animations on a virtual clock and checks where cards
 * land, which side they show and when `sigEnd` fires. A test takes cards from the table fixture,
 * connects to `sigEnd`, calls `execute()` and then steps the clock, mostly through `msUntil`.
 * Connecting has to come first, because an animation with no card to move ends inside `execute()`.
 * Each animation object must also live until its end, since one that is destroyed early never
 * reports.
 */
#include <gtest/gtest.h>

#include "games/videopoker/view/anims/ClearAnim.hpp"
#include "games/videopoker/view/anims/DiscardAnim.hpp"
#include "games/videopoker/view/anims/FirstHandAnim.hpp"
#include "games/videopoker/view/anims/SecondHandAnim.hpp"
#include "unit/games/videopoker/view_cards/CardTable.hpp"

namespace {

using cardtable::CardPtr;
using games::videopoker::settings::VideoPokerSettings;
using games::videopoker::view::anims::ClearAnim;
using games::videopoker::view::anims::DiscardAnim;
using games::videopoker::view::anims::FirstHandAnim;
using games::videopoker::view::anims::SecondHandAnim;
using games::videopoker::view::cards::VideoPokerCard;
using platform::display::Point;

struct CardAnims : cardtable::CardTable {
  /** Milliseconds from now until `ended` turns true, stepping 10 ms; -1 when not within `limit`. */
  int msUntil(const bool& ended, int limit = 3000) {
    // The flag is read before the clock moves, so an animation that has already ended gives 0.
    // Results are multiples of 10: an end at 605 ms would read as 610.
    for (int t = 0; t <= limit; t += 10) {
      if (ended) return t;
      clock.advance(10);
    }
    return -1;
  }
  /** A dealt first hand, face up and settled. */
  std::vector<CardPtr> dealt() {
    // `deal` is a local and must finish before it goes out of scope. Its run takes 1600 ms, so
    // 2100 ms leaves some room.
    auto cards = hand();
    FirstHandAnim deal(tweener, container, cards);
    deal.execute();
    clock.advance(2100);
    return cards;
  }
  // Reads the settings at the time of the call, so a test that swaps them gets the new positions.
  const Point slot(int i) const { return VideoPokerSettings::me().cardAnimSettings()->posFin->at(i); }
};

// The hand can be held once it ends: not before the fifth card shows its face and takes clicks.
TEST_F(CardAnims, FirstHandEndsOnceTheFifthCardHasTurned) {
  auto cards = hand();
  FirstHandAnim deal(tweener, container, cards);
  bool ended = false;
  deal.sigEnd.add([&](FirstHandAnim& a) {
    EXPECT_EQ(&a, &deal);
    ended = true;
  });
  deal.execute();
  // The clock has not moved yet: the first card already shows at its starting place, turned by
  // -90, while the next one waits hidden for its turn.
  EXPECT_TRUE(cards[0]->visible());
  EXPECT_FALSE(cards[1]->visible()) << "cards set off one after the other";
  EXPECT_DOUBLE_EQ(cards[0]->y(), -366);
  EXPECT_DOUBLE_EQ(cards[0]->rotation(), -90);

  clock.advance(1000);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Point(cards[i]->x(), cards[i]->y()), slot(i)) << "slot " << i;
    EXPECT_DOUBLE_EQ(cards[i]->rotation(), 0);
    EXPECT_DOUBLE_EQ(cards[i]->scaleX(), 1);
  }
  EXPECT_FALSE(ended) << "the fifth card has landed but not turned";
  EXPECT_FALSE(cards[4]->faceUp());
  EXPECT_TRUE(cards[2]->faceUp()) << "the third face turned at 0.9 s";
  EXPECT_FALSE(cards[3]->faceUp());
  // Counted from the 1000 ms already passed, so the whole deal lasts 1600 ms.
  EXPECT_EQ(msUntil(ended), 600);
  EXPECT_TRUE(cards[4]->faceUp());
  EXPECT_TRUE(cards[4]->mouseEnabled()) << "and takes clicks";
}

// The length depends on the number of new cards, not on their slots: 800 ms for one and 200 ms for
// each further one. Three cards take 800 + 2 * 200 = 1200 ms and five take 800 + 4 * 200 = 1600
// ms.
TEST_F(CardAnims, DrawEndsWhenTheLastNewCardHasTurned) {
  struct Case {
    std::vector<bool> present;
    int endsAtMs;  // 0: inside execute()
  };
  for (const Case& k : {Case{{false, false, false, false, false}, 0}, Case{{false, false, true, false, false}, 800},
                        Case{{true, false, true, false, true}, 1200}, Case{{true, true, true, true, true}, 1600}}) {
    std::vector<CardPtr> slots;
    for (std::size_t i = 0; i < 5; ++i) {
      if (!k.present[i]) {
        // An empty slot stands for a held card. It keeps its place in the list, so the new cards
        // still land in the slots of their own index.
        slots.push_back(nullptr);
        continue;
      }
      slots.push_back(card(static_cast<int>(20 + i), VideoPokerCard::TYPE_SECOND_HAND));
      slots.back()->setVisible(false);
    }
    SecondHandAnim draw(tweener, container, slots);
    bool ended = false;
    draw.sigEnd.add([&](SecondHandAnim&) { ended = true; });
    draw.execute();
    if (k.endsAtMs == 0) {
      EXPECT_TRUE(ended) << "every card held: the draw ends at once";
      EXPECT_EQ(draw.numCards(), 0);
      continue;
    }
    EXPECT_EQ(msUntil(ended), k.endsAtMs) << draw.numCards() << " new cards";
    for (std::size_t i = 0; i < 5; ++i) {
      if (!slots[i]) continue;
      // The type changes from second hand to locked during the draw.
      EXPECT_EQ(slots[i]->type(), VideoPokerCard::TYPE_LOCKED);
      EXPECT_TRUE(slots[i]->faceUp());
      EXPECT_EQ(Point(slots[i]->x(), slots[i]->y()), slot(static_cast<int>(i)));
    }
    clock.advance(1000);
  }
}

// The card ends up hidden, transparent and pushed back to z 200, but stays a child of the
// container. Removing it from the table is left to other code.
TEST_F(CardAnims, DiscardSinksAndFadesTheCardButKeepsIt) {
  auto cards = dealt();
  DiscardAnim discard(tweener, container, cards[2]);
  EXPECT_EQ(discard.targetCard(), cards[2]);
  bool ended = false;
  discard.sigEnd.add([&](DiscardAnim& a) {
    EXPECT_EQ(a.targetCard(), cards[2]);
    ended = true;
  });
  discard.execute();
  EXPECT_EQ(msUntil(ended), 500);
  EXPECT_FALSE(cards[2]->visible());
  EXPECT_DOUBLE_EQ(cards[2]->z(), 200);
  EXPECT_DOUBLE_EQ(cards[2]->alpha(), 0);
  EXPECT_EQ(cards[2]->parent(), container.get());
}

TEST_F(CardAnims, ClearGathersTheCardsAndRestsThemAtTheDeck) {
  auto cards = dealt();
  // Gives the card a win animation, so that the check after `execute()` shows the clear taking it
  // away.
  cards[1]->highlight();
  ClearAnim clear(tweener, container, cards);
  bool ended = false;
  clear.sigEnd.add([&](ClearAnim&) { ended = true; });
  clear.execute();
  for (auto& c : cards) EXPECT_FALSE(c->faceUp()) << "face down at once";
  EXPECT_FALSE(cards[1]->winAnim());
  // The clear has two legs. By 300 ms the cards have gathered at slot 0, whatever slot they came
  // from; after that they travel to the deck.
  clock.advance(300);
  EXPECT_EQ(Point(cards[3]->x(), cards[3]->y()), slot(0));
  EXPECT_DOUBLE_EQ(cards[3]->rotation(), ClearAnim::GATHER_ROTATION);

  // Adds the 300 ms already spent: 400 ms remain, 700 in total.
  EXPECT_EQ(msUntil(ended) + 300, 700);
  for (auto& c : cards) {
    EXPECT_EQ(Point(c->x(), c->y()), (Point{93, -366}));
    EXPECT_DOUBLE_EQ(c->rotation(), -90);
    EXPECT_FALSE(c->faceUp());
  }
}

// One missing card does not shorten the clear, which still takes 700 ms. With five empty slots
// nothing would ever finish a tween, so the end has to be reported from `execute()` itself.
TEST_F(CardAnims, ClearSkipsEmptySlotsAndEndsAtOnceWithoutCards) {
  auto cards = dealt();
  cards[0] = nullptr;
  ClearAnim clear(tweener, container, cards);
  bool ended = false;
  clear.sigEnd.add([&](ClearAnim&) { ended = true; });
  clear.execute();
  EXPECT_EQ(msUntil(ended), 700);

  ClearAnim empty(tweener, container, {nullptr, nullptr, nullptr, nullptr, nullptr});
  bool emptyEnded = false;
  empty.sigEnd.add([&](ClearAnim&) { emptyEnded = true; });
  empty.execute();
  EXPECT_TRUE(emptyEnded);
}

TEST_F(CardAnims, AnAnimationLetGoEarlyNeverCallsBack) {
  auto cards = hand();
  // The counter and the first hand outlive both scopes below, so a late callback would be counted.
  // The final 3000 ms exceed the full run of either animation.
  int ends = 0;
  {
    auto deal = std::make_unique<FirstHandAnim>(tweener, container, cards);
    deal->sigEnd.add([&](FirstHandAnim&) { ++ends; });
    deal->execute();
    clock.advance(300);
  }
  {
    std::vector<CardPtr> slots{nullptr, nullptr, card(30, VideoPokerCard::TYPE_SECOND_HAND), nullptr, nullptr};
    auto draw = std::make_unique<SecondHandAnim>(tweener, container, slots);
    draw->sigEnd.add([&](SecondHandAnim&) { ++ends; });
    draw->execute();
    clock.advance(300);  // its card is flipping: the anim waits for the flip's end
  }
  clock.advance(3000);
  EXPECT_EQ(ends, 0);
}

TEST_F(CardAnims, TheDealReadsTheSettingsInForceWhenItStarts) {
  auto cards = hand();
  auto phone = VideoPokerSettings::phoneCardAnimSettings();
  // Swapped after the hand is made but before the deal is built, so positions fixed along with the
  // cards would miss the change. The fifth phone slot is at (811, 12).
  VideoPokerSettings::me().setCardAnimSettings(phone);
  FirstHandAnim deal(tweener, container, cards);
  deal.execute();
  clock.advance(1000);
  EXPECT_EQ(Point(cards[4]->x(), cards[4]->y()), (Point{811, 12}));
}

}  // namespace
