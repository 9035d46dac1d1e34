/*
 * Checks the ranking button: the position number, the burst when the position improves, the
 * shrinking of long numbers and the player's picture. The look-up for the picture is sent while
 * the button is built, so a test stores the id and prepares the fake loader's answers before
 * `make()`. Each `finishAll()` then completes one stage, first the look-up and then the picture it
 * names.
 */
#include <gtest/gtest.h>

#include "fakes/platform/net/FakeLoader.hpp"
#include "games/videopoker/view/bar/VideoPokerSocialRankingButton.hpp"
#include "platform/display/Bitmap.hpp"
#include "unit/games/videopoker/view/MachineViewFixture.hpp"

namespace {

using games::videopoker::view::bar::VideoPokerSocialRankingButton;
using platform::display::MovieClip;

constexpr const char* kGraph = "http://graph.test";
// Contains the id 1234, so the picture tests have to store exactly that one for the fake answers
// to match.
constexpr const char* kPictureQuery = "http://graph.test/1234/picture?type=small&redirect=false";

class RankingButton : public machinetest::MachineViewTest {
 protected:
  void SetUp() override {
    MachineViewTest::SetUp();
    clip = library->create<MovieClip>("VideoPokerRankingButtonUI");
    stage->addChild(clip);
  }

  // Buttons made within one test share the fixture's clip. They also get the address of `graph`,
  // which belongs to the fixture and outlives them.
  std::unique_ptr<VideoPokerSocialRankingButton> make() {
    return std::make_unique<VideoPokerSocialRankingButton>(
        tweener, clip, games::videopoker::model::entities::RankingUser::PictureSource{&graph, kGraph});
  }
  void storeUid(const char* uid) { platform::store::LocalStore::getLocal("sovideopokernorvel").set("fb_uid", uid); }
  /** Pictures laid over the button by bursts. */
  int bursts() const { return clip->numChildren() - drawnChildren; }

  fakes::FakeLoader graph;
  std::shared_ptr<MovieClip> clip;
  // `bursts()` means something only after a test has set this, once the button is built, to the
  // number of children the clip then has.
  int drawnChildren = 0;
};

// A smaller number is the better place: going from 15 to 12 adds one burst, and falling back to 15
// adds none.
TEST_F(RankingButton, OnlyABetterPositionBursts) {
  auto button = make();
  drawnChildren = clip->numChildren();
  EXPECT_EQ(button->myRank()->text(), "") << "no mark stands for a place not known yet";
  button->setValue(15);
  EXPECT_EQ(button->value(), 15);
  EXPECT_EQ(bursts(), 0) << "the first position never bursts";
  button->setValue(12);
  EXPECT_EQ(bursts(), 1);
  button->setValue(15);
  EXPECT_EQ(bursts(), 1);
  advance(1500);
  EXPECT_EQ(bursts(), 0) << "a faded burst leaves the button";
}

TEST_F(RankingButton, ALongPositionShrinksUntilItFits) {
  auto button = make();
  button->setValue(123);
  // The size used for a three-digit number is the measure for the ten-digit one below.
  const double usual = *button->myRank()->getTextFormat().size;
  button->setValue(1234567890);
  EXPECT_LT(*button->myRank()->getTextFormat().size, usual);
  EXPECT_LE(button->myRank()->textWidth(), button->fitBox().width);
}

// A button too narrow for any number: the fitting stops at the smallest size instead of going on for ever.
TEST_F(RankingButton, FittingStopsAtTheSmallestSize) {
  // The fixture's clip is too wide for this, so a symbol is written here with a number field 6
  // wide and text of size 24.
  auto narrow = platform::assets::AssetLibrary::fromSources(
      {{"narrow.xml", R"(<library><symbol class="Narrow" button="true" frames="2" width="6" height="20">
           <shape name="selector"><rect width="6" height="20" fill="#000000"/></shape>
           <sprite name="holder"/>
           <text name="myRank" width="6" height="20" size="24"/></symbol></library>)"}},
      VP_APP_DIR);
  ASSERT_TRUE(narrow.ok()) << narrow.error().message;
  VideoPokerSocialRankingButton button(tweener, (*narrow)->create<MovieClip>("Narrow"));
  button.setValue(987654);
  EXPECT_EQ(*button.myRank()->getTextFormat().size, VideoPokerSocialRankingButton::MIN_FONT_SIZE);
  // The fitting shrinks the font only; the value is kept whole.
  EXPECT_EQ(button.value(), 987654);
}

// Covers an absent id and a malformed one. In both cases the request list must still be empty
// right after the button is built.
TEST_F(RankingButton, NoStoredIdAsksForNoPicture) {
  auto button = make();
  EXPECT_TRUE(graph.requested.empty());
  storeUid("12/../34");
  auto other = make();
  EXPECT_TRUE(graph.requested.empty()) << "only a decimal id goes into the request path";
}

TEST_F(RankingButton, ARealPictureFadesInAndASilhouetteLeavesNone) {
  storeUid("1234");
  // The reply names a picture even for a silhouette, so the flag alone has to stop the download.
  graph.answer(kPictureQuery, R"({"data":{"is_silhouette":true,"url":"http://pics.test/a.png"}})");
  auto silhouette = make();
  graph.finishAll();
  EXPECT_EQ(silhouette->holder()->numChildren(), 0);
  // One entry in the list means that the look-up went out and the silhouette's own address was
  // never asked for.
  EXPECT_EQ(graph.requested, std::vector<std::string>{kPictureQuery});

  graph.answer(kPictureQuery, R"({"data":{"is_silhouette":false,"url":"http://pics.test/a.png"}})");
  graph.answer("http://pics.test/a.png",
               machinetest::readFile(std::filesystem::path(VP_APP_DIR) / "assets/cards/default/0.png"));
  auto button = make();
  graph.finishAll();  // the look-up
  graph.finishAll();  // the picture
  ASSERT_EQ(button->holder()->numChildren(), 1);
  auto picture = button->holder()->getChildAt(0);
  // The picture is added fully transparent and has faded in by 500 ms.
  EXPECT_DOUBLE_EQ(picture->alpha(), 0);
  advance(500);
  EXPECT_DOUBLE_EQ(picture->alpha(), 1);
}

TEST_F(RankingButton, BrokenRepliesLeaveTheButtonWithoutPicture) {
  storeUid("1234");
  // The replies fail at different depths: no JSON at all, an array where an object is expected,
  // and an object without an address.
  for (const char* reply : {"not json", R"({"data":[]})", R"({"data":{"is_silhouette":false}})"}) {
    graph.answer(kPictureQuery, reply);
    auto button = make();
    graph.finishAll();
    // Would complete a picture request, had a broken reply led to one.
    graph.finishAll();
    EXPECT_EQ(button->holder()->numChildren(), 0) << reply;
  }
  // Here the look-up is sound and only the bytes of the picture cannot be decoded.
  graph.answer(kPictureQuery, R"({"data":{"is_silhouette":false,"url":"http://pics.test/b.png"}})");
  graph.answer("http://pics.test/b.png", "no picture at all");
  auto button = make();
  graph.finishAll();
  graph.finishAll();
  EXPECT_EQ(button->holder()->numChildren(), 0);
}

}  // namespace
