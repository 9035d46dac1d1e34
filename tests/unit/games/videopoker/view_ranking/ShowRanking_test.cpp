/*
 * Checks the ranking window's life on the machine screen: opening through the view's SHOW_RANKING
 * action, growing, being painted, and closing by its button or its cover. Most tests set
 * view->rankingList, let the view handle the action and advance 600, by which time the window has
 * full size and its slots are filled. One test runs the action by hand to count its ends, and so
 * has to clear away the window itself.
 */
#include <gtest/gtest.h>

#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopoker/view/VideoPokerMainActions.hpp"
#include "games/videopoker/view/actions/VideoPokerCover.hpp"
#include "games/videopoker/view/ranking/ShowRanking.hpp"
#include "unit/games/videopoker/view_ranking/RankingFixture.hpp"

// The ranking window as the machine opens and closes it.

namespace {

using games::videopoker::view::VideoPokerScreens;
using games::videopoker::view::ranking::ShowRanking;
using games::videopoker::view::ranking::VideoPokerSocialRankingPop;
using M = games::videopoker::view::VideoPokerMainActions;
using rankingtest::players;

class ShowRankingTest : public rankingtest::RankingTest {
 protected:
  void SetUp() override {
    RankingTest::SetUp();
    VideoPokerScreens screens;
    // The screen must be built with this entry, since it is how the view finds the action for
    // SHOW_RANKING.
    screens.actions[VideoPokerScreens::SHOW_RANKING] = &ShowRanking::make;
    build(std::move(screens));
  }

  // Counts covers among the view's direct children by their real type, so a cover left behind or
  // added twice shows up as a wrong number.
  int covers() const {
    int n = 0;
    for (const auto& c : view->children())
      n += dynamic_cast<games::videopoker::view::actions::VideoPokerCover*>(c.get()) != nullptr;
    return n;
  }
  std::shared_ptr<VideoPokerSocialRankingPop> window() const {
    // Null both when no window is open and when the view holds another kind of object.
    return std::dynamic_pointer_cast<VideoPokerSocialRankingPop>(view->ranking);
  }
  platform::display::DisplayObjectPtr cover() const {
    for (const auto& c : view->children())
      if (dynamic_cast<games::videopoker::view::actions::VideoPokerCover*>(c.get())) return c;
    return nullptr;
  }
};

TEST_F(ShowRankingTest, TheWindowGrowsAtItsPlaceOverACoverAndIsPaintedWhenGrown) {
  view->rankingList = players(3);
  view->handle(M::SHOW_RANKING);
  const auto pop = window();
  ASSERT_TRUE(pop);
  EXPECT_EQ(view->children().back(), pop) << "on top of everything";
  EXPECT_EQ(covers(), 1);
  // No time has passed yet, so the window already has its place but no size.
  EXPECT_DOUBLE_EQ(pop->scaleX(), 0);
  EXPECT_DOUBLE_EQ(pop->x(), 570);
  EXPECT_DOUBLE_EQ(pop->y(), 266);
  EXPECT_EQ(pop->items().size(), 6u);
  for (const auto& item : pop->items()) EXPECT_FALSE(item->view()->visible());

  advance(300);
  EXPECT_FALSE(pop->items()[0]->view()->visible()) << "painted once grown";
  advance(300);
  EXPECT_DOUBLE_EQ(pop->scaleX(), 1);
  EXPECT_DOUBLE_EQ(pop->scaleY(), 1);
  EXPECT_TRUE(pop->items()[0]->view()->visible());
  // Three players fill slots 0 to 2, which makes slot 3 the first invitation.
  EXPECT_TRUE(pop->items()[3]->invite());

  // A newer ranking while the window is open does not repaint it.
  view->rankingList = players(6);
  advance(1000);
  // With the six new players slot 3 would hold an entry, so an invitation there proves the old
  // list is still shown.
  EXPECT_TRUE(pop->items()[3]->invite());
}

// The phones' and the web container's positions were set for windows of other shapes: the window is
// moved just enough to stay whole on the screen and clear of the bottom bar; the machine's own position
// is kept as it is.
TEST_F(ShowRankingTest, TheGrownWindowStaysOnTheScreenWhereverTheSettingsPlaceIt) {
  auto& looks = games::videopoker::settings::VideoPokerSettings::me();
  // The settings are shared through me(), so the original is kept and put back after the loop.
  const auto standalone = looks.machineSettings();
  const platform::display::Point places[] = {{570, 266}, {78, 564}, {690, 110}, {-500, 2000}};
  for (const auto& place : places) {
    SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.y));
    // Each place goes into a copy, which leaves the original settings unchanged for the next pass.
    auto settings = std::make_shared<games::videopoker::settings::MachineSettings>(*standalone);
    settings->rankPosition = place;
    looks.setMachineSettings(settings);
    view->handle(M::SHOW_RANKING);
    // The bounds are measured at full size; a window still growing would be smaller and could pass
    // wrongly.
    advance(600);
    const auto pop = window();
    ASSERT_TRUE(pop);
    const auto bounds = pop->getBounds(view.get());
    EXPECT_GE(bounds.x, ShowRanking::PLAY_AREA.x);
    EXPECT_GE(bounds.y, ShowRanking::PLAY_AREA.y);
    EXPECT_LE(bounds.right(), ShowRanking::PLAY_AREA.right());
    EXPECT_LE(bounds.bottom(), ShowRanking::PLAY_AREA.bottom());
    EXPECT_LE(bounds.bottom(), layoutChild<platform::display::DisplayObject>("bottomBarUI")->getBounds(view.get()).y)
        << "over the bottom bar";
    if (place.x == 570) {
      EXPECT_DOUBLE_EQ(pop->x(), 570);
      EXPECT_DOUBLE_EQ(pop->y(), 266);
    }
    // Closing makes the view let go of the window, so the next pass opens a new one at its own
    // place.
    click(*pop->closeButton());
  }
  looks.setMachineSettings(standalone);
}

TEST_F(ShowRankingTest, TheCloseButtonAndTheCoverEachEndItOnceAndTakeTheCoverAway) {
  for (const bool byCover : {false, true}) {
    SCOPED_TRACE(byCover ? "cover" : "close button");
    view->rankingList = players(2);
    // Made directly instead of through view->handle(), so that the test can attach its own end
    // listener before the action runs.
    auto action = ShowRanking::make(*view);
    int ends = 0;
    action->endListener([&](auto&) { ++ends; });
    action->execute();
    advance(600);
    const auto pop = window();
    ASSERT_TRUE(pop);
    // Two players leave slots 2 to 5 as invitations.
    click(*pop->items()[4]->view());  // an invitation arms its wait
    ASSERT_EQ(armedResponses(), 1u);

    const auto target =
        byCover ? cover() : std::static_pointer_cast<platform::display::DisplayObject>(pop->closeButton());
    ASSERT_TRUE(target);
    if (byCover) {
      // A corner of the cover, away from the window.
      const auto b = target->getBounds(nullptr);
      stage->pointerMove(b.x + 10, b.y + 10);
      stage->pointerDown(b.x + 10, b.y + 10);
      stage->pointerUp(b.x + 10, b.y + 10);
    } else {
      click(*target);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(covers(), 0);
    EXPECT_EQ(armedResponses(), 0u) << "the invitation's wait went with the window";
    // The test still holds the window, so it can signal a second close after the action has ended.
    pop->sigClose.dispatch();
    EXPECT_EQ(ends, 1) << "it ends once";
    // Here the test takes the window away, so the second pass starts with a clear view.
    view->removeChild(pop.get());
    view->ranking.reset();
  }
}

TEST_F(ShowRankingTest, ThePressedButtonOpensItAndTheViewTakesItAwayWhenItCloses) {
  view->rankingList = players(4);
  click(*layoutChild("bottomBarUI/btnRanking"));
  const auto pop = window();
  ASSERT_TRUE(pop);
  advance(600);
  click(*pop->closeButton());
  // The view drops its reference and its child; the local pointer keeps the window alive so that
  // its parent can be checked.
  EXPECT_FALSE(view->ranking);
  EXPECT_EQ(pop->parent(), nullptr);
  EXPECT_EQ(covers(), 0);
}

TEST_F(ShowRankingTest, WithoutARankingTheWindowOpensEmptyAndClosesNormally) {
  // No list at all, unlike an empty one, gives neither entries nor invitations, yet the window
  // must still close and take its cover along.
  view->rankingList.reset();
  view->handle(M::SHOW_RANKING);
  advance(600);
  const auto pop = window();
  ASSERT_TRUE(pop);
  for (const auto& item : pop->items()) {
    EXPECT_FALSE(item->view()->visible());
    EXPECT_FALSE(item->invite());
  }
  click(*pop->closeButton());
  EXPECT_FALSE(view->ranking);
  EXPECT_EQ(covers(), 0);
}

}  // namespace
