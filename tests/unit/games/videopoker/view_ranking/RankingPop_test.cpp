/*
 * Puts a ranking window on the stage without the machine's own action and checks what its slots
 * show and do. A test calls open(), which builds the window with hidden slots, then paint(), which
 * hands over a list and lets 600 of test time pass. Pictures come from the fixture's fake loader,
 * where a requested load stays pending until finishAll(). Window and list are kept in the test
 * class, so a test can still signal on the entries or click the slots after the window was painted
 * or disposed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "games/videopoker/view/ranking/VideoPokerSocialRankingPop.hpp"
#include "platform/display/Bitmap.hpp"
#include "unit/games/videopoker/view_ranking/RankingFixture.hpp"

// The ranking window's slots as a ranking list fills them, their pictures and their clicks.

namespace {

using games::videopoker::view::ranking::VideoPokerSocialRankingItem;
using games::videopoker::view::ranking::VideoPokerSocialRankingPop;
using platform::display::MovieClip;
using platform::display::TextField;
using rankingtest::entry;
using rankingtest::players;
using rankingtest::RankingUserList;

constexpr const char* kPicture = "https://pictures.test/p.png";

class RankingPop : public rankingtest::RankingTest {
 protected:
  std::shared_ptr<VideoPokerSocialRankingPop> open(int items) {
    // The 120 x 120 rectangle is the picture box of a slot, which the picture test measures
    // against.
    pop = std::make_shared<VideoPokerSocialRankingPop>(*library, tweener, &pictures, items,
                                                       platform::display::Rectangle{0, 0, 120, 120});
    pop->setPosition(512, 384);
    stage->addChild(pop);
    // Slots stay hidden from here until a list is painted; the test with a null list relies on it.
    pop->hideSlots();
    return pop;
  }
  void paint(const std::shared_ptr<RankingUserList>& list) {
    // The window gets a bare pointer, so the list is held here for as long as its entries may
    // signal. Tests also dispatch on the held entries to play a picture that is found late.
    held = list;
    pop->paint(list.get());
    advance(600);
  }
  const VideoPokerSocialRankingItem& slot(std::size_t i) const { return *pop->items().at(i); }
  template <typename T = platform::display::DisplayObject>
  std::shared_ptr<T> part(std::size_t i, std::string_view path) const {
    // Gives null when the path is missing or the part has another type. text() and size()
    // dereference the result unchecked, so their paths must name real text fields.
    return std::dynamic_pointer_cast<T>(slot(i).view()->getChildByPath(path));
  }
  std::string text(std::size_t i, std::string_view path) const { return part<TextField>(i, path)->text(); }
  double size(std::size_t i, std::string_view path) const {
    auto field = part<TextField>(i, path);
    // A size set on the text itself wins over the field's default format; 0 means that neither has
    // one.
    return field->getTextFormat().size.value_or(field->defaultTextFormat().size.value_or(0));
  }
  /** A picture file of the application as a load's answer. */
  void answerPicture(const std::string& url, const char* file = "assets/cards/default/0.png") {
    // This just registers the bytes for the address. The slot sees them when a load of that
    // address is requested and finishAll() runs.
    pictures.answer(url, machinetest::readFile(std::filesystem::path(VP_APP_DIR) / file));
  }

  // Each open() replaces this pointer but not the window on the stage, so tests that open several
  // remove the old one themselves.
  std::shared_ptr<VideoPokerSocialRankingPop> pop;
  std::shared_ptr<RankingUserList> held;
};

TEST_F(RankingPop, SlotsShowTheEntriesAndInviteAfterTheLast) {
  struct Case {
    // With 5 slots and 3 entries, slots 3 and 4 invite. With 6 and 8, the last two entries find no
    // slot; with 6 and 0, every slot invites; with 5 and 5, none does.
    int items, entries;
  } cases[] = {{5, 3}, {6, 8}, {6, 0}, {5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.items) + " slots, " + std::to_string(c.entries) + " entries");
    open(c.items);
    paint(players(c.entries));
    ASSERT_EQ(pop->items().size(), static_cast<std::size_t>(c.items));
    for (int i = 0; i < c.items; ++i) {
      SCOPED_TRACE("slot " + std::to_string(i));
      const auto& s = slot(static_cast<std::size_t>(i));
      EXPECT_TRUE(s.view()->visible());
      const bool invites = i >= c.entries;
      EXPECT_EQ(s.invite(), invites);
      EXPECT_EQ(part(i, "icoPosition")->visible(), !invites);
      EXPECT_EQ(part<MovieClip>(i, "image")->currentFrame(), invites ? 3 : 1);
      EXPECT_EQ(text(i, "image/txtInvite"), invites ? "invite friend" : "");
      EXPECT_EQ(text(i, "txtName"), invites ? "" : "Player " + std::to_string(i + 1));
    }
    // A drawn slot beyond the machine's number is never shown.
    if (auto spare = pop->drawing()->getChildByName("item5"); spare && c.items == 5) {
      EXPECT_FALSE(spare->visible());
    }
    stage->removeChild(pop.get());
  }
}

TEST_F(RankingPop, WithoutAListEverySlotStaysHidden) {
  open(6);
  // Null differs from an empty list: an empty one turns all slots into invitations, null leaves
  // them hidden.
  pop->paint(nullptr);
  advance(600);
  for (const auto& item : pop->items()) {
    EXPECT_FALSE(item->view()->visible());
    EXPECT_FALSE(item->invite());
  }
}

TEST_F(RankingPop, AnEntryShowsItsPositionValueAndGapInTheLookOfItsPlace) {
  // The part after "fb_" is compared with the entries' social ids, so the fourth entry, 103, is
  // the player.
  framework::config::ConfigData::me().setValue("username", "fb_103");
  // The gap is an entry's value less the first entry's: 800 - 1000 gives -200, 1000 - 1000 shows
  // nothing, and 1200 - 1000 gives 200 without a plus sign. Cy's 1000 after Bob's 800 shows that
  // the gap is not taken from the entry before.
  nlohmann::json list =
      nlohmann::json::array({entry(1, 1000, "Ann", "101"), entry(2, 800, "Bob", "102"), entry(3, 1000, "Cy", "104"),
                             entry(4, 500, "Me", "103"), entry(5, 1200, "Dee", "105")});
  open(6);
  // Size and place are read before painting, because painting changes both.
  const double drawnBadge = size(0, "icoPosition/label");
  const double drawnX = slot(0).view()->x();
  paint(std::make_shared<RankingUserList>(list));

  EXPECT_EQ(text(0, "icoPosition/label"), "1");
  EXPECT_EQ(text(0, "txtEarnings"), "1000XP");
  EXPECT_EQ(text(0, "txtDifference"), "") << "the leader shows no gap";
  EXPECT_EQ(text(1, "txtDifference"), "-200");
  EXPECT_EQ(part<TextField>(1, "txtDifference")->textColor(), 0xD11A32u);
  EXPECT_EQ(text(2, "txtDifference"), "");
  EXPECT_EQ(text(4, "txtDifference"), "200");
  EXPECT_EQ(part<TextField>(4, "txtDifference")->textColor(), 0x00FF00u);
  EXPECT_DOUBLE_EQ(slot(0).view()->x(), drawnX - 5);

  EXPECT_DOUBLE_EQ(size(2, "icoPosition/label"), drawnBadge) << "the podium keeps the badge's size";
  EXPECT_DOUBLE_EQ(size(3, "icoPosition/label"), drawnBadge - 8);

  EXPECT_TRUE(slot(3).me());
  EXPECT_EQ(slot(3).uid(), "103");
  EXPECT_EQ(text(3, "txtName"), "You");
  // Others on the podium use frame 1 and others below it frame 3; the player's own entry uses 4
  // below the podium and, as the last check shows, 2 on it.
  const int frames[] = {1, 1, 1, 4, 3};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    EXPECT_EQ(part<MovieClip>(i, "icoPosition/shape")->currentFrame(), frames[i]);
    EXPECT_EQ(part<MovieClip>(i, "image/ribbon")->currentFrame(), frames[i]);
  }
  EXPECT_EQ(VideoPokerSocialRankingItem::frameFor(1, true), 2);
}

TEST_F(RankingPop, AnEntryWhoseSocialIdIs0LeavesAGap) {
  // The id "0" is not empty, so entry() still adds the social-network data and the slot has an id
  // to reject.
  nlohmann::json list = nlohmann::json::array({entry(1, 900, "Ann", "101"), entry(2, 800, "Zero", "0")});
  open(5);
  paint(std::make_shared<RankingUserList>(list));
  EXPECT_TRUE(slot(0).view()->visible());
  // The hidden entry keeps its slot: the list has two entries, so invitations start at slot 2 and
  // not at slot 1.
  EXPECT_FALSE(slot(1).view()->visible());
  EXPECT_FALSE(slot(1).invite());
  EXPECT_TRUE(slot(2).invite()) << "the invitations still begin after the list";
}

TEST_F(RankingPop, ALongNameShrinksToTheSmallestSizeAndIsCut) {
  nlohmann::json list = nlohmann::json::array(
      {entry(1, 900, "Maximiliano Bartolomé de la Santísima Trinidad", "101"), entry(2, 800, "Bea", "102")});
  open(5);
  // Taken from the slot that will get the short name, before painting, to prove later that
  // shrinking one name leaves the others alone.
  const double drawn = size(1, "txtName");
  paint(std::make_shared<RankingUserList>(list));
  const auto name = part<TextField>(0, "txtName");
  EXPECT_DOUBLE_EQ(size(0, "txtName"), VideoPokerSocialRankingItem::MIN_NAME_SIZE);
  // Even at the smallest size the name is too wide, so it must also lose its end; the ellipsis
  // shows that the cut took place.
  EXPECT_LE(name->textWidth(), name->width());
  EXPECT_TRUE(name->text().ends_with("\u2026")) << name->text();
  EXPECT_DOUBLE_EQ(size(1, "txtName"), drawn) << "a short name keeps its size";
  EXPECT_EQ(text(1, "txtName"), "Bea");
}

TEST_F(RankingPop, ASlotKeepsOnePictureCoveringItsBox) {
  // One entry has a web address, one has no picture and one has a file path, so a single request
  // is expected.
  nlohmann::json list = nlohmann::json::array(
      {entry(1, 900, "Ann", "101", kPicture), entry(2, 800, "Bob", "102"), entry(3, 700, "Cy", "103", "/etc/passwd")});
  answerPicture(kPicture);
  open(5);
  paint(std::make_shared<RankingUserList>(list));
  EXPECT_EQ(pictures.requested, std::vector<std::string>{kPicture}) << "only a web address is loaded";
  pictures.finishAll();
  advance(600);
  const auto box = slot(0).pictureBox();
  ASSERT_EQ(box->numChildren(), 1);
  const auto picture = box->getChildAt(0);
  // Filling a width of 120 scales the height to 240 * 120 / 170, about 169, so some 49 must be cut
  // off for the height to match too.
  EXPECT_NEAR(picture->width(), 120, 1) << "a 170 x 240 picture is cut to the square box";
  EXPECT_NEAR(picture->height(), 120, 1);
  EXPECT_DOUBLE_EQ(picture->alpha(), 1);

  // The lookup of the second entry finds its picture after the slot was painted; a later picture of
  // the first takes the place of the one it shows.
  const std::string later = "https://pictures.test/later.png";
  answerPicture(later, "assets/ranking/profile.png");
  held->getItemAt(1)->sigPictureReady.dispatch(later);
  held->getItemAt(0)->sigPictureReady.dispatch(later);
  pictures.finishAll();
  EXPECT_EQ(slot(1).pictureBox()->numChildren(), 1);
  ASSERT_EQ(box->numChildren(), 1);
  // One child alone could also mean that the later picture was refused; a different object proves
  // the exchange.
  EXPECT_NE(box->getChildAt(0), picture);

  // A picture that does not load leaves the slot as it is.
  held->getItemAt(1)->sigPictureReady.dispatch("https://pictures.test/missing.png");
  pictures.finishAll();
  EXPECT_EQ(slot(1).pictureBox()->numChildren(), 1);
}

TEST_F(RankingPop, DisposingDropsThePictureLoadsAndTheLookupListeners) {
  answerPicture(kPicture);
  nlohmann::json list = nlohmann::json::array({entry(1, 900, "Ann", "101", kPicture)});
  open(5);
  paint(std::make_shared<RankingUserList>(list));
  ASSERT_EQ(pictures.pending(), 1u);
  EXPECT_EQ(held->getItemAt(0)->sigPictureReady.numListeners(), 1u);
  pop->dispose();
  // Disposing twice must be harmless.
  pop->dispose();
  EXPECT_EQ(pictures.pending(), 0u);
  EXPECT_EQ(held->getItemAt(0)->sigPictureReady.numListeners(), 0u);
  // A lookup that ends after the window is gone must not start a load.
  held->getItemAt(0)->sigPictureReady.dispatch(kPicture);
  EXPECT_EQ(pictures.pending(), 0u);
}

TEST_F(RankingPop, SlotClicksInviteOrWaitForAPokeAndTheWaitsEndWithTheWindow) {
  // players() numbers its social ids from 100, so this name makes slot 0 the player's own.
  framework::config::ConfigData::me().setValue("username", "fb_100");
  auto& signals = framework::facebook::FacebookSignals::me();
  int invites = 0, closes = 0;
  signals.invite.add([&](const framework::facebook::FacebookCallback& callback) {
    ++invites;
    if (callback) callback({});  // the callback does nothing
  });
  open(5);
  pop->sigClose.add([&] { ++closes; });
  paint(players(2));  // slot 0 the player's own, slot 1 another player, 2 to 4 invitations

  click(*slot(0).view());
  EXPECT_EQ(armedResponses(), 0u) << "the player's own slot does nothing";
  click(*slot(2).view());
  click(*slot(3).view());
  EXPECT_EQ(invites, 2);
  EXPECT_EQ(signals.inviteResponse.numListeners(), 1u) << "one wait, however often it is clicked";
  signals.inviteResponse.dispatch();
  // The listener just counts, so the window stays open and its other slots can still be clicked
  // below.
  EXPECT_EQ(closes, 1);

  click(*slot(1).view());
  click(*slot(1).view());
  EXPECT_EQ(signals.pokeResponse.numListeners(), 1u);
  signals.pokeResponse.dispatch();
  EXPECT_EQ(closes, 2);

  // Both earlier waits ended with their answers, so these clicks arm one of each kind, two in all,
  // for dispose() to drop.
  click(*slot(1).view());
  click(*slot(4).view());
  EXPECT_EQ(armedResponses(), 2u);
  pop->dispose();
  EXPECT_EQ(armedResponses(), 0u) << "a closed window leaves nothing armed to close a later one";
  click(*slot(4).view());
  EXPECT_EQ(invites, 3) << "a closed window takes no clicks";
}

TEST_F(RankingPop, ASlotUnderThePointerIsDrawnInFront) {
  open(6);
  paint(players(6));
  const auto drawing = pop->drawing();
  // The pointer starts away from the slot, so the next move enters it.
  stage->pointerMove(0, 0);
  const auto bounds = slot(2).view()->getBounds(nullptr);
  stage->pointerMove(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
  // Later children are drawn over earlier ones, so the last index is the front.
  EXPECT_EQ(drawing->getChildIndex(slot(2).view().get()), drawing->numChildren() - 1);
}

}  // namespace

// The window is drawn for six slots: a machine with fewer has them stand in the middle of the row.
TEST_F(RankingPop, FewerSlotsStandInTheMiddleOfTheWindow) {
  const auto rowCentre = [this](int items) {
    open(items);
    // An empty list, not null, makes every slot visible as an invitation, so all of them count
    // towards the row's extent.
    paint(players(0));
    // Starting values beyond any real edge, so the first slot replaces both.
    double left = 1e9, right = -1e9;
    for (std::size_t i = 0; i < pop->items().size(); ++i) {
      const auto b = slot(i).view()->getBounds(pop.get());
      left = std::min(left, b.left());
      right = std::max(right, b.right());
    }
    stage->removeChild(pop.get());
    return (left + right) / 2;
  };
  const double full = rowCentre(6);
  for (int items : {5, 4}) EXPECT_NEAR(rowCentre(items), full, 1.0) << items << " slots";
}
