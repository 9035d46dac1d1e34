/*
 * Opens the prize guide through the main view's messages and checks which entry is marked, which
 * texts are shown and which example cards lie in the holders. The pay table is fixed by buildWith
 * before the guide opens, and the wanted prize is left in the view for the guide to pick up.
 * Clicks on entries then change the choice, and the helpers read the result back from the display
 * objects. The last test needs no view, as it asks for the example hands directly.
 */
#include <gtest/gtest.h>

#include "games/videopoker/view/guide/VideoPokerGuide.hpp"
#include "platform/display/Bitmap.hpp"
#include "unit/games/videopoker/view_screens/ScreensFixture.hpp"

// The guide as the main view opens it: the list of the pay table's prizes, the chosen prize with its
// description and example hand, and what choosing another prize changes.

namespace {

using games::videopoker::view::guide::VideoPokerGuide;
using screenstest::classicPrizes;

class Guide : public screenstest::MachineScreensTest {
 protected:
  // The prize id must be set before SHOW_GUIDE, because a guide that is already open ignores a
  // later change. Gives null when the view holds no guide of this type.
  std::shared_ptr<VideoPokerGuide> open(int prizeId) {
    view->currentGuideItem = prizeId;
    view->handle(M::SHOW_COVER);
    view->handle(M::SHOW_GUIDE);
    advance(700);
    return std::dynamic_pointer_cast<VideoPokerGuide>(view->guide);
  }
  static std::uint32_t labelColor(const VideoPokerGuide& guide, int entry) {
    return std::dynamic_pointer_cast<platform::display::TextField>(guide.entry(entry)->getChildByName("label"))
        ->textColor();
  }
  /** The card codes the holders show, by the pictures' pixel data. */
  std::vector<const platform::display::BitmapData*> faces(const VideoPokerGuide& guide) {
    // A holder with its back showing is skipped, so the length of the result is the number of
    // faces shown. A holder that shows neither back nor picture adds a null, which makes a
    // comparison fail instead of going unnoticed.
    std::vector<const platform::display::BitmapData*> shown;
    for (int i = 0; i < VideoPokerGuide::HOLDERS; ++i) {
      if (guide.reverse(i)->visible()) continue;
      auto picture = std::dynamic_pointer_cast<platform::display::Bitmap>(guide.holder(i)->getChildAt(0));
      shown.push_back(picture ? picture->bitmapData().get() : nullptr);
    }
    return shown;
  }
};

TEST_F(Guide, OpensOnTheAskedPrizeWithItsNameDescriptionAndExample) {
  buildWith(classicPrizes(10));
  auto guide = open(4);
  ASSERT_TRUE(guide);
  // Prize ids count from 1 and entries from 0, so prize 4 marks entry 3.
  EXPECT_EQ(guide->marked(), 3);
  for (int i = 0; i < VideoPokerGuide::ENTRIES; ++i)
    EXPECT_EQ(labelColor(*guide, i), i == 3 ? 0xFFFF00u : 0xFFFFFFu) << i;
  EXPECT_EQ(guide->selectedTitle()->text(), "Three of a Kind");
  EXPECT_EQ(guide->selectedDesc()->text(), "About Three of a Kind");
  EXPECT_EQ(guide->facesShown(), 3);
  const auto shown = faces(*guide);
  ASSERT_EQ(shown.size(), 3u);
  // Code 33 is 2 * 13 + 7, which means suit 2 and the eighth face.
  EXPECT_EQ(shown[0], view->cardShapes()->getCard(33).get());  // the example's first card, 8 of suit 2
  // The picture is the card image scaled as the guide draws it.
  auto picture = guide->holder(0)->getChildAt(0);
  EXPECT_DOUBLE_EQ(picture->scaleX(), VideoPokerGuide::CARD_SCALE_X);
  EXPECT_DOUBLE_EQ(picture->scaleY(), VideoPokerGuide::CARD_SCALE_Y);
  // The pay table's instructions, as HTML.
  auto info = std::dynamic_pointer_cast<platform::display::TextField>(guide->asset()->getChildByName("txtInfo"));
  EXPECT_EQ(info->text(), "Jacks or better pays.");
}

TEST_F(Guide, ZeroOrLessOpensOnTheFirstPrize) {
  buildWith(classicPrizes(10));
  for (int id : {0, -1}) {
    auto guide = open(id);
    ASSERT_TRUE(guide) << id;
    EXPECT_EQ(guide->marked(), 0) << id;
    EXPECT_EQ(guide->selectedTitle()->text(), "Jacks or Better") << id;
    EXPECT_EQ(guide->facesShown(), 2) << id;
    // The guide must be closed before the next turn, or the second open() would only find the
    // first guide again.
    view->handle(M::HIDE_GUIDE);
    EXPECT_FALSE(view->guide);
  }
}

TEST_F(Guide, ChoosingAnotherPrizeReplacesTheExampleInsteadOfPilingItUp) {
  buildWith(classicPrizes(13));
  auto guide = open(1);
  EXPECT_EQ(guide->facesShown(), 2);
  click(*guide->entry(9));  // prize 10, the royal flush
  EXPECT_EQ(guide->marked(), 9);
  EXPECT_EQ(guide->facesShown(), 5);
  click(*guide->entry(0));
  EXPECT_EQ(guide->facesShown(), 2);
  // The royal flush filled five holders and this prize fills two, so the holders from index 2 on
  // must have turned their backs again.
  for (int i = 2; i < VideoPokerGuide::HOLDERS; ++i) EXPECT_TRUE(guide->reverse(i)->visible()) << i;
  // Twenty switches between two prizes would leave a stack of pictures in a holder if the old one
  // were not taken out before the new one is added.
  for (int i = 0; i < 20; ++i) click(*guide->entry(i % 2 == 0 ? 9 : 4));
  for (int i = 0; i < VideoPokerGuide::HOLDERS; ++i) EXPECT_LE(guide->holder(i)->numChildren(), 1) << i;

  // Prizes 8 and 13 show the same four cards.
  click(*guide->entry(7));
  const auto eight = faces(*guide);
  click(*guide->entry(12));
  // Equal vectors mean the same pixel data in the same order, since the pointers are those of the
  // store's shared faces.
  EXPECT_EQ(faces(*guide), eight);
  EXPECT_EQ(eight.size(), 4u);
}

TEST_F(Guide, EntriesThePayTableLeavesEmptyAreHiddenAndAnotherOpeningChangesNothing) {
  buildWith(classicPrizes(9));
  auto guide = open(2);
  for (int i = 0; i < VideoPokerGuide::ENTRIES; ++i) EXPECT_EQ(guide->entry(i)->visible(), i < 9) << i;
  view->currentGuideItem = 7;
  view->handle(M::SHOW_GUIDE);
  EXPECT_EQ(view->guide, guide);
  // Prize 7 would have marked entry 6. The mark stays on entry 1, from the opening with prize 2.
  EXPECT_EQ(guide->marked(), 1);
  // Its close button closes it, and the cover goes with it.
  click(*guide->closeButton());
  EXPECT_FALSE(view->guide);
  EXPECT_EQ(guide->parent(), nullptr);
}

TEST_F(Guide, APayTableWithoutPrizesShowsNoExample) {
  buildWith({});
  auto guide = open(0);
  ASSERT_TRUE(guide);
  // The mark still falls on entry 0, although there is no prize behind it to give a text or a
  // hand.
  EXPECT_EQ(guide->marked(), 0);
  EXPECT_EQ(guide->selectedTitle()->text(), "");
  EXPECT_EQ(guide->selectedDesc()->text(), "");
  EXPECT_EQ(guide->facesShown(), 0);
}

TEST(GuideExamples, EveryPrizeUpTo17HasItsHandAndNoOtherHasOne) {
  for (int id = 1; id <= 17; ++id) {
    const auto hand = VideoPokerGuide::exampleHand(id);
    ASSERT_TRUE(hand) << id;
    EXPECT_GE(hand->size(), 2u) << id;
    EXPECT_LE(hand->size(), 5u) << id;
    for (int code : *hand) EXPECT_TRUE(code >= 0 && code <= 51) << id;
  }
  // The ids 0 and 18 lie just outside the range at either end; the caller gets an empty result for
  // them, not a default hand.
  for (int id : {0, 18, 23, -1}) EXPECT_FALSE(VideoPokerGuide::exampleHand(id)) << id;
}

}  // namespace
