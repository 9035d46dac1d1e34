/*
 * Runs the video poker view actions (cover, busy sign, bet and deal switches, mute toggle) on the
 * machine layout and checks what each one leaves in the display tree. A test builds an action,
 * runs it through `endsAtOnce` or a plain `execute()`, then reads the layout back by path or by
 * child order. Fades move only when a test calls `advance()`, so their timing can be checked
 * exactly. The mute flag is static in SoundManager and shared by the tests, which is why the
 * fixture clears it after each one.
 */
#include <gtest/gtest.h>

#include "framework/audio/SoundManager.hpp"
#include "games/videopoker/view/actions/DisableBet.hpp"
#include "games/videopoker/view/actions/DisableDeal.hpp"
#include "games/videopoker/view/actions/EnableBet.hpp"
#include "games/videopoker/view/actions/EnableDeal.hpp"
#include "games/videopoker/view/actions/HideBusy.hpp"
#include "games/videopoker/view/actions/HideCover.hpp"
#include "games/videopoker/view/actions/MuteController.hpp"
#include "games/videopoker/view/actions/ShowBusy.hpp"
#include "games/videopoker/view/actions/ShowCover.hpp"
#include "games/videopoker/view/actions/VideoPokerCover.hpp"
#include "platform/display/ColorMatrixFilter.hpp"
#include "platform/display/DropShadowFilter.hpp"
#include "unit/games/videopoker/view/MachineViewFixture.hpp"

namespace {

using namespace games::videopoker::view::actions;
using platform::display::MovieClip;
using platform::display::Sprite;

// Looks at direct children only. The cast gives null for another type, so such a child adds 0 and
// each cover adds 1.
int countCovers(const platform::display::DisplayObjectContainer& view) {
  int n = 0;
  for (const auto& child : view.children()) n += dynamic_cast<VideoPokerCover*>(child.get()) != nullptr;
  return n;
}

// The actions run on the real machine layout, on a stage, on the virtual clock.
class ViewActions : public machinetest::MachineViewTest {
 protected:
  // The base set-up runs before `library` and `stage` are used here. The layout goes on the stage
  // because clicks and the drawing of covers depend on it being displayed.
  void SetUp() override {
    MachineViewTest::SetUp();
    layout = library->create<Sprite>("VideoPokerMainViewUI");
    stage->addChild(layout);
  }
  // A test may leave the sound muted, as the one without a sound button does. Without this reset
  // the next test that asserts an unmuted start would fail.
  void TearDown() override {
    framework::audio::SoundManager::setMute(false);
    MachineViewTest::TearDown();
  }

  /** Runs the action and tells whether it reported its end before `execute()` returned. */
  bool endsAtOnce(IVideoPokerAction& action) {
    bool ended = false;
    // The listener holds a reference to the local `ended`, so this helper is for actions that end
    // inside `execute()` or not at all. An action that fades first is run with a plain `execute()`
    // instead.
    action.endListener([&](IVideoPokerAction& a) {
      EXPECT_EQ(&a, &action);
      ended = true;
    });
    action.execute();
    return ended;
  }

  // Gives an empty pointer when the child is not a MovieClip; callers dereference the result
  // unchecked.
  std::shared_ptr<MovieClip> button(const char* name) {
    return std::dynamic_pointer_cast<MovieClip>(layout->getChildByPath(std::string("bottomBarUI/") + name));
  }

  std::shared_ptr<Sprite> layout;
};

// The second ShowCover still reports its end, so a sequence waiting for it goes on, but it adds no
// cover and its click handler is never reached.
TEST_F(ViewActions, ASecondCoverIsNeitherAddedNorClickable) {
  int firstClicks = 0, secondClicks = 0;
  auto first = std::make_shared<ShowCover>(tweener, layout);
  first->withClick([&](platform::display::MouseEvent&) { ++firstClicks; });
  EXPECT_TRUE(endsAtOnce(*first));
  auto second = std::make_shared<ShowCover>(tweener, layout);
  second->withClick([&](platform::display::MouseEvent&) { ++secondClicks; });
  EXPECT_TRUE(endsAtOnce(*second));
  EXPECT_EQ(countCovers(*layout), 1);

  // The last child is drawn topmost, so finding the cover at the back of the list proves that it
  // lies over the bar.
  auto cover = std::dynamic_pointer_cast<VideoPokerCover>(layout->children().back());
  ASSERT_TRUE(cover) << "the cover lies on top";
  click(*cover);
  EXPECT_EQ(firstClicks, 1);
  EXPECT_EQ(secondClicks, 0);
  click(*button("btnDeal"));  // under the cover: the cover takes it
  EXPECT_EQ(firstClicks, 2);
}

// The cover reaches 180 beyond the rectangle on the left, right and bottom but only 60 above it.
// For 960 by 640 that gives x from -180 to 960 + 180 = 1140 and y from -60 to 640 + 180 = 820.
TEST_F(ViewActions, CoverOverhangsTheMeasuredArea) {
  auto view = std::make_shared<Sprite>();
  auto rect = std::make_shared<ShowCover>(tweener, view);
  rect->withRect({0, 0, 960, 640}).execute();
  auto cover = std::dynamic_pointer_cast<VideoPokerCover>(view->children().back());
  ASSERT_TRUE(cover);
  const auto bounds = cover->localBounds();
  EXPECT_DOUBLE_EQ(bounds.x, -180);
  EXPECT_DOUBLE_EQ(bounds.y, -60);
  EXPECT_DOUBLE_EQ(bounds.right(), 1140);
  EXPECT_DOUBLE_EQ(bounds.bottom(), 820);
}

// Without `withRect` the cover takes its size from the view. An empty view off the stage has none,
// so the cover is added undrawn and drawn once the view reaches the stage.
TEST_F(ViewActions, CoverOffTheDisplayIsDrawnWhenItArrivesThere) {
  auto view = std::make_shared<Sprite>();
  EXPECT_TRUE(endsAtOnce(*std::make_shared<ShowCover>(tweener, view)));
  auto cover = std::dynamic_pointer_cast<VideoPokerCover>(view->children().back());
  ASSERT_TRUE(cover);
  EXPECT_TRUE(cover->graphics().isEmpty()) << "nothing to measure yet";

  view->graphics().beginFill(0x000000);
  view->graphics().drawRect(0, 0, 400, 300);  // the view's size once it is laid out
  // This step triggers the drawing, so the view needs its 400 by 300 content beforehand. The cover
  // then ends at 580 and 480.
  stage->addChild(view);
  const auto bounds = cover->localBounds();
  EXPECT_DOUBLE_EQ(bounds.right(), 400 + 180);
  EXPECT_DOUBLE_EQ(bounds.bottom(), 300 + 180);
}

TEST_F(ViewActions, CoverFadesInOverEightTenthsOfASecond) {
  auto show = std::make_shared<ShowCover>(tweener, layout);
  show->withFadeIn().execute();
  auto cover = layout->children().back();
  EXPECT_DOUBLE_EQ(cover->alpha(), 0);
  // Halfway through, the alpha only has to lie strictly between 0 and 1, which leaves the easing
  // curve free. At 400 + 400 = 800 ms it must be exactly 1.
  advance(400);
  EXPECT_GT(cover->alpha(), 0);
  EXPECT_LT(cover->alpha(), 1);
  advance(400);
  EXPECT_DOUBLE_EQ(cover->alpha(), 1);
}

// The cover is hidden while its fade-in has only just begun. Even with `withFadeOut()` it is gone
// when `execute()` returns, so nothing may rely on a visible fade here.
TEST_F(ViewActions, HideCoverRemovesTheCoverAtOnceOrOnlyEnds) {
  std::make_shared<ShowCover>(tweener, layout)->withFadeIn().execute();
  auto hide = std::make_shared<HideCover>(layout);
  hide->withFadeOut();
  EXPECT_TRUE(endsAtOnce(*hide));
  EXPECT_EQ(countCovers(*layout), 0);
  // Counted after the first hide, so this is the layout without a cover. A second HideCover finds
  // nothing to remove, must still end, and must not take another child instead.
  const int children = layout->numChildren();
  EXPECT_TRUE(endsAtOnce(*std::make_shared<HideCover>(layout)));
  EXPECT_EQ(layout->numChildren(), children);
}

// Visibility and playing are checked apart, since a hidden clip could go on running its frames.
TEST_F(ViewActions, BusyIndicatorShowsPlayingAndHidesStopped) {
  auto loading = std::dynamic_pointer_cast<MovieClip>(layout->getChildByPath("infoUI/loading"));
  EXPECT_TRUE(endsAtOnce(*std::make_shared<ShowBusy>(layout)));
  EXPECT_TRUE(loading->visible());
  EXPECT_TRUE(loading->isPlaying());
  EXPECT_TRUE(endsAtOnce(*std::make_shared<HideBusy>(layout)));
  EXPECT_FALSE(loading->visible());
  EXPECT_FALSE(loading->isPlaying());
}

// True only for exactly one filter, so a second grey filter stacked on the first would fail as
// well.
bool grey(const platform::display::DisplayObject& object) {
  return object.filters().size() == 1 &&
         dynamic_cast<const platform::display::ColorMatrixFilter*>(object.filters().front().get()) != nullptr;
}
// As strict as `grey`: the shadow has to be the sole filter, so a grey filter left beside it is
// noticed.
bool idleLook(const platform::display::DisplayObject& object) {
  return object.filters().size() == 1 &&
         dynamic_cast<const platform::display::DropShadowFilter*>(object.filters().front().get()) != nullptr;
}

// Disabling comes first so that the enabling half starts from grey, unclickable buttons and has to
// undo that. Afterwards bet and deal carry no filter, while bet max carries its drop shadow.
TEST_F(ViewActions, BetAndDealSwitchesSetLooksAndClicks) {
  EXPECT_TRUE(endsAtOnce(*std::make_shared<DisableBet>(layout)));
  EXPECT_TRUE(endsAtOnce(*std::make_shared<DisableDeal>(layout)));
  for (const char* name : {"btnBet", "btnBetMax", "btnDeal"}) {
    EXPECT_TRUE(grey(*button(name))) << name;
    EXPECT_FALSE(button(name)->mouseEnabled()) << name;
    EXPECT_EQ(button(name)->currentFrame(), 1) << name;
  }

  EXPECT_TRUE(endsAtOnce(*std::make_shared<EnableBet>(layout)));
  EXPECT_TRUE(endsAtOnce(*std::make_shared<EnableDeal>(layout)));
  EXPECT_TRUE(idleLook(*button("btnBetMax"))) << "bet max keeps the buttons' idle look";
  EXPECT_FALSE(button("btnBetMax")->mouseChildren());
  EXPECT_TRUE(button("btnBet")->filters().empty());
  EXPECT_TRUE(button("btnDeal")->filters().empty());
  for (const char* name : {"btnBet", "btnBetMax", "btnDeal"}) EXPECT_TRUE(button(name)->mouseEnabled()) << name;
}

TEST_F(ViewActions, MuteTwiceComesBackToWhereItWas) {
  auto sound = button("btnSound");
  // The action toggles, so the expectations below hold only from an unmuted start.
  ASSERT_FALSE(framework::audio::SoundManager::mute());
  bool ended = false;
  auto first = std::make_shared<MuteController>(layout);
  first->endListener([&](IVideoPokerAction&) { ended = true; });
  first->execute();
  EXPECT_TRUE(framework::audio::SoundManager::mute());
  // The button's frame label spells the mute flag, so "true" is the muted look.
  EXPECT_EQ(sound->currentFrameLabel(), "true");
  std::make_shared<MuteController>(layout)->execute();
  EXPECT_FALSE(framework::audio::SoundManager::mute());
  EXPECT_EQ(sound->currentFrameLabel(), "false");
  EXPECT_FALSE(ended) << "the mute toggle never ends";
}

// A bare Sprite has no bottom bar to look up, and the flag must flip all the same. The sound stays
// muted here until `TearDown`.
TEST_F(ViewActions, MuteOnALayoutWithoutSoundButtonOnlyFlipsTheMute) {
  std::make_shared<MuteController>(std::make_shared<Sprite>())->execute();
  EXPECT_TRUE(framework::audio::SoundManager::mute());
}

}  // namespace
