/*
 * Follows a single card through its life on the virtual clock: face down, flipped, held by clicks,
 * locked, highlighted and disposed. The fixture builds the card over the real asset library and a
 * loaded face store, and puts it in a container on the stage, so a click travels through the
 * stage's pointer handling as it does in play. Time moves only when a test advances the clock, so
 * the checks are tied to exact moments of the flip. Platform and wildcard settings are
 * process-wide, and the tests set them before making the cards that depend on them.
 */
#include "games/videopoker/view/cards/VideoPokerCard.hpp"

#include <gtest/gtest.h>

#include "framework/audio/SoundManager.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/sound/SilentMixer.hpp"
#include "platform/sound/SoundLibrary.hpp"
#include "unit/games/videopoker/view_cards/CardTable.hpp"

namespace {

using cardtable::CardTable;
using framework::audio::SoundManager;
using games::videopoker::model::serverdata::TableData;
using games::videopoker::view::cards::VideoPokerCard;
using namespace platform::display;

using Card = CardTable;

// Takes the picture from the lowest child of the frames, and gives null when that child is no
// bitmap. Callers compare the pointers, which tells the store's shared picture from a copy made
// for one card.
std::shared_ptr<BitmapData> faceOf(const VideoPokerCard& card) {
  auto face = std::dynamic_pointer_cast<Bitmap>(card.frames()->getChildAt(0));
  return face ? face->bitmapData() : nullptr;
}

TEST_F(Card, StartsFaceDownTakingNoInput) {
  auto c = card(7);
  EXPECT_EQ(c->cardId(), 7);
  EXPECT_EQ(c->type(), VideoPokerCard::TYPE_FIRST_HAND);
  EXPECT_EQ(c->reverse()->parent(), c.get());
  // The front is built with the card but joins the display list only at the flip.
  EXPECT_EQ(c->front()->parent(), nullptr);
  EXPECT_EQ(c->cardLoader(), c->front());
  EXPECT_FALSE(c->mouseEnabled());
  EXPECT_FALSE(c->mouseChildren());
  EXPECT_FALSE(c->hold());
  EXPECT_FALSE(c->holdIcon()->visible());
  EXPECT_FALSE(c->front()->getChildByName("holdBG")->visible());
  EXPECT_EQ(faceOf(*c), store->getCard(7)) << "an unmarked card shows the store's own picture";
}

TEST_F(Card, GlowPlaysOnlyOnFirstHandCardsOnTheWeb) {
  struct Case {
    const char* platform;
    const char* type;
    bool shows;
  };
  for (const Case& k :
       {Case{"desktop", VideoPokerCard::TYPE_FIRST_HAND, false},
        Case{"android", VideoPokerCard::TYPE_FIRST_HAND, false}, Case{"web", VideoPokerCard::TYPE_FIRST_HAND, true},
        Case{"web", VideoPokerCard::TYPE_SECOND_HAND, false}}) {
    // The glow is started or stopped while the card is being made, so the platform must be set
    // before card() is called.
    framework::config::ConfigData::me().setValue("platform", k.platform);
    auto c = card(1, k.type);
    EXPECT_EQ(c->glow()->visible(), k.shows) << k.platform << " " << k.type;
    EXPECT_EQ(c->glow()->isPlaying(), k.shows) << k.platform << " " << k.type;
  }
}

TEST_F(Card, FlipTurnsAboutTheVerticalAxisLiftedTowardTheViewer) {
  platform::sound::SilentMixer mixer(loop);
  platform::sound::SoundLibrary sounds(mixer, std::filesystem::path(VP_APP_DIR) / "assets" / "sounds");
  // The sound manager is static and keeps a pointer to this local library, so the test detaches it
  // at its end.
  SoundManager::attach(&sounds);
  SoundManager::init(32);

  auto c = card(9);
  int flips = 0;
  c->sigFlip.add([&](VideoPokerCard& f) {
    EXPECT_EQ(&f, c.get());
    ++flips;
  });
  c->flip();
  EXPECT_EQ(c->front()->parent(), c.get());
  EXPECT_LT(c->getChildIndex(c->front().get()), c->getChildIndex(c->reverse().get())) << "front goes below the back";
  EXPECT_FALSE(c->front()->visible());

  double lowestZ = 0;
  // The loop makes 28 steps of 10 ms, so it ends at 280 ms, with the back still turning but short
  // of edge-on at 90 degrees.
  for (int t = 0; t < 280; t += 10) {
    clock.advance(10);
    lowestZ = std::min(lowestZ, c->z());
    EXPECT_EQ(c->reverse()->parent(), c.get()) << "the back shows until the turn's middle, t=" << t;
  }
  EXPECT_GT(c->reverse()->rotationY(), 0);
  EXPECT_LT(c->reverse()->rotationY(), 90);
  clock.advance(60);  // 340 ms: past the middle of the turn
  EXPECT_EQ(c->reverse()->parent(), nullptr) << "the back is gone once edge-on";
  EXPECT_TRUE(c->front()->visible());
  EXPECT_TRUE(c->faceUp());
  EXPECT_GE(SoundManager::isFXPlaying(VideoPokerCard::FLIP_SOUND), 0);
  // The front takes over on the far half of the turn and runs on to 360, which looks the same as
  // 0, so the picture ends unmirrored.
  EXPECT_GT(c->front()->rotationY(), 180);
  EXPECT_LT(c->front()->rotationY(), 360);
  EXPECT_LT(lowestZ, -25) << "lifted toward the viewer";
  EXPECT_FALSE(c->mouseEnabled());

  // The differences keep the moments readable as times since the flip began: 340 + 260 = 600 ms,
  // then 600 + 450 = 1050 ms. The turn ends first and the card comes down later, so input opens
  // while z is still below 0.
  clock.advance(600 - 340);
  EXPECT_EQ(flips, 1);
  EXPECT_DOUBLE_EQ(c->front()->rotationY(), 360);
  EXPECT_TRUE(c->mouseEnabled()) << "input from the end of the turn";
  EXPECT_LT(c->z(), 0) << "still lifted";
  clock.advance(1050 - 600);
  EXPECT_DOUBLE_EQ(c->z(), 0);
  EXPECT_EQ(flips, 1);
  SoundManager::attach(nullptr);
}

TEST_F(Card, ClicksToggleTheHoldOnlyAfterTheFlip) {
  auto c = card(3);
  std::vector<bool> holds;
  c->sigHold.add([&](VideoPokerCard& h) { holds.push_back(h.hold()); });

  // The first click meets a card face down. The second comes at 400 ms, when the face is already
  // showing but input is still closed. Only the third, at 400 + 700 = 1100 ms, may toggle the
  // hold.
  click(*c);
  c->flip();
  clock.advance(400);
  click(*c);
  EXPECT_TRUE(holds.empty()) << "a card mid-flip ignores clicks";

  clock.advance(700);
  EXPECT_TRUE(c->buttonMode());
  click(*c);
  ASSERT_EQ(holds, std::vector<bool>{true});
  EXPECT_TRUE(c->hold());
  EXPECT_TRUE(c->holdIcon()->visible());
  EXPECT_EQ(c->frames()->filters().size(), 1u) << "the held tint";
  EXPECT_EQ(c->frames()->numChildren(), 2) << "the held snapshot";
  EXPECT_FALSE(c->glow()->visible());

  click(*c);
  EXPECT_EQ(holds, (std::vector<bool>{true, false}));
  EXPECT_FALSE(c->hold());
  EXPECT_FALSE(c->holdIcon()->visible());
  EXPECT_TRUE(c->frames()->filters().empty());
  EXPECT_EQ(c->frames()->numChildren(), 1);
  // Visibility and playing are separate: releasing the hold shows the glow again but does not
  // start it.
  EXPECT_TRUE(c->glow()->visible()) << "the glow shows while the card is not held";
  EXPECT_FALSE(c->glow()->isPlaying()) << "stopped at creation off the web";
}

TEST_F(Card, LockedAndSecondHandCardsIgnoreClicks) {
  auto held = card(4);
  auto second = card(5, VideoPokerCard::TYPE_SECOND_HAND);
  // Both cards are added at the same place. The faces are 170 wide, so a shift of 200 keeps a
  // click on one centre off the other card.
  second->setX(200);
  int toggles = 0;
  held->sigHold.add([&](VideoPokerCard&) { ++toggles; });
  second->sigHold.add([&](VideoPokerCard&) { ++toggles; });
  flipped(*held);
  flipped(*second);
  click(*held);
  ASSERT_TRUE(held->hold());

  held->keep();
  EXPECT_FALSE(held->hold());
  EXPECT_EQ(held->type(), VideoPokerCard::TYPE_LOCKED);
  EXPECT_FALSE(held->holdIcon()->visible());
  EXPECT_TRUE(held->frames()->filters().empty());
  EXPECT_FALSE(held->buttonMode());
  click(*held);
  click(*second);
  EXPECT_FALSE(second->buttonMode());
  // The one toggle is the click made before keep(), which drops the hold without dispatching
  // sigHold.
  EXPECT_EQ(toggles, 1);
  EXPECT_FALSE(held->hold());
  EXPECT_FALSE(second->hold());
}

TEST_F(Card, WildcardListMarksTheNamedFaceValues) {
  struct Case {
    const char* table;
    std::vector<int> wildFaces;  // face values: ace 1 ... queen 12, king 0
  };
  // Codes 0..12 are one suit: ace, two ... ten, jack, queen, king.
  for (const Case& k :
       {Case{"<tabla/>", {}}, Case{"<tabla wildcard=\"2\"/>", {2}}, Case{"<tabla wildcard=\"0\"/>", {0}},
        Case{"<tabla wildcard=\"1\"/>", {1}}, Case{"<tabla wildcard=\" 2 , 3 \"/>", {2, 3}},
        // An empty list, a trailing comma or a word name no rank: no king turns wild.
        Case{"<tabla wildcard=\"\"/>", {}}, Case{"<tabla wildcard=\"2,\"/>", {2}},
        Case{"<tabla wildcard=\"x,2\"/>", {2}}, Case{"<tabla wildcard=\"2.5, ,joker\"/>", {}}}) {
    ASSERT_TRUE(TableData::parse(k.table));
    for (int code = 0; code < 13; ++code) {
      // A code becomes a face value by (code + 1) % 13: code 0 gives 1, the ace, code 11 gives 12,
      // the queen, and code 12 wraps to 0, the king. That is why the list "0" marks the king.
      const bool wild = std::find(k.wildFaces.begin(), k.wildFaces.end(), (code + 1) % 13) != k.wildFaces.end();
      EXPECT_EQ(VideoPokerCard::isWild(code), wild) << k.table << " code " << code;
    }
  }

  ASSERT_TRUE(TableData::parse("<tabla wildcard=\"2\"/>"));
  // The same rule holds in the other suits: (14 + 1) % 13 = 2 is in the list, while (25 + 1) % 13
  // = 0 is not.
  auto two = card(14);   // the two of the second suit
  auto king = card(25);  // its king
  ASSERT_TRUE(faceOf(*two));
  EXPECT_NE(faceOf(*two), store->getCard(14)) << "a wild card gets a marked picture of its own";
  EXPECT_EQ(faceOf(*two)->width(), 170);
  // Comparing a pixel with the store's picture also shows that the mark was drawn on a copy, since
  // the store's own face is shared with other users.
  EXPECT_NE(faceOf(*two)->getPixel32(60, 70), store->getCard(14)->getPixel32(60, 70)) << "the mark at (60, 70)";
  EXPECT_NE(faceOf(*two)->getPixel32(110, 170), store->getCard(14)->getPixel32(110, 170)) << "and at (w-60, h-70)";
  EXPECT_EQ(faceOf(*king), store->getCard(25));
}

TEST_F(Card, HighlightHideAndDispose) {
  auto c = card(11);
  flipped(*c);
  // Caching is switched on first so that the check below can show highlight() switching it off.
  c->front()->setCacheAsBitmap(true);
  c->highlight();
  c->highlight();
  ASSERT_TRUE(c->winAnim());
  EXPECT_EQ(c->getChildIndex(c->winAnim().get()), c->numChildren() - 1) << "on top of the card";
  EXPECT_FALSE(c->winAnim()->mouseEnabled());
  EXPECT_FALSE(c->front()->cacheAsBitmap());
  // The flip has taken the back away, so the two children are the front and the single highlight.
  EXPECT_EQ(c->numChildren(), 2) << "one highlight, however often lit";

  c->reset();
  EXPECT_FALSE(c->winAnim());
  EXPECT_EQ(c->numChildren(), 1);

  c->hide();
  EXPECT_EQ(c->front()->parent(), nullptr);
  EXPECT_EQ(c->reverse()->parent(), c.get());
  EXPECT_DOUBLE_EQ(c->reverse()->rotationY(), 0);
  EXPECT_TRUE(c->reverse()->visible());
  EXPECT_FALSE(c->faceUp());
  EXPECT_FALSE(c->mouseEnabled()) << "a card face down cannot be held";

  // Lit again on purpose, so that dispose() has a running highlight to release as well as the
  // icon.
  c->highlight();
  c->dispose();
  EXPECT_FALSE(c->winAnim());
  EXPECT_FALSE(c->holdIcon());
}

TEST_F(Card, InjectedHoldIconTakesTheOwnIconsPlace) {
  auto c = card(2);
  // The old icon and its index are taken before the swap. The pointer keeps the icon alive
  // afterwards, so its position can be compared with the new one's.
  const auto own = c->holdIcon();
  const int index = c->front()->getChildIndex(own.get());
  auto icon = library->create("HoldIco");
  EXPECT_EQ(&c->injectHoldIco(icon), c.get());
  EXPECT_EQ(c->holdIcon(), icon);
  EXPECT_EQ(own->parent(), nullptr);
  EXPECT_EQ(c->front()->getChildIndex(icon.get()), index);
  EXPECT_EQ(c->front()->getChildByName("holdIco"), icon);
  EXPECT_DOUBLE_EQ(icon->x(), own->x());
  EXPECT_DOUBLE_EQ(icon->y(), own->y());
  EXPECT_FALSE(icon->visible());

  flipped(*c);
  click(*c);
  EXPECT_TRUE(icon->visible()) << "the injected icon is the one the hold look shows";
}

}  // namespace

namespace {

// Ties the names in the card's code to the drawn library, so a renamed symbol or child shows up
// here by name.
TEST_F(Card, TheLibraryHoldsTheCardSymbolsTheCodeBinds) {
  auto status = library->check(VideoPokerCard::FRONT_SYMBOL, VideoPokerCard::FRONT_CHILDREN);
  EXPECT_TRUE(status) << status.error().message;
  for (const char* clip : {VideoPokerCard::BACK_SYMBOL, VideoPokerCard::FRONT_SYMBOL, VideoPokerCard::WIN_SYMBOL}) {
    ASSERT_TRUE(library->has(clip)) << clip;
    EXPECT_TRUE(library->find(clip)->isClip()) << clip;
  }
  EXPECT_TRUE(library->has(VideoPokerCard::JOKER_SYMBOL));
  EXPECT_TRUE(library->has(VideoPokerCard::HOLD_ICON_SYMBOL));
  // The drawn card and the card pictures share one size, centred on the card's registration point.
  const auto front = library->find(VideoPokerCard::FRONT_SYMBOL);
  EXPECT_EQ(front->width(), loadedStore().getCard(0)->width());
  EXPECT_EQ(front->height(), loadedStore().getCard(0)->height());
  // The origin must lie in the middle, as the card turns about it and the fixture clicks at local
  // (0, 0): for a width of 170 it is 85.
  EXPECT_EQ(front->originX(), front->width() / 2);
  EXPECT_EQ(front->originY(), front->height() / 2);
}

}  // namespace
