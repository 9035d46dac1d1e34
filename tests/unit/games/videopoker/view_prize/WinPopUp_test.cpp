/*
 * Plays a win through the main view and follows the pop-up until it has left the screen and the
 * prize is marked in the pay table. A test picks the platform, builds the machine with a prize
 * list, calls win() and then advances the clock past the drop, the counting, the wait and the
 * shrink. Stored state decides whether the first-win tutorial follows, so the fixture marks it as
 * done and the tutorial tests take that mark away. The later tests also cover the win level as a
 * plain function and the share button with a recording social handler.
 */
#include <gtest/gtest.h>

#include "framework/facebook/IFacebook.hpp"
#include "games/videopoker/view/prize/ShowPrize.hpp"
#include "games/videopoker/view/prize/VideoPokerResultPop.hpp"
#include "games/videopoker/view/table/VideoPokerTableSmall.hpp"
#include "games/videopoker/view/text/TextFit.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/store/LocalStore.hpp"
#include "unit/games/videopoker/view_screens/ScreensFixture.hpp"

// The win pop-up as the main view plays it after a winning hand: drop-in, counting and pulsing
// credits, the coin shower of its level or a short wait, the shrink, and the first-win tutorial.

namespace {

using games::videopoker::view::VideoPokerMainView;
using games::videopoker::view::prize::ShowPrize;
using games::videopoker::view::prize::VideoPokerResultPop;
using screenstest::classicPrizes;

class WinPopUp : public screenstest::MachineScreensTest {
 protected:
  // The base class must set up first. The stored 1 is the value a finished tutorial leaves, so
  // wins in the other tests end without one.
  void SetUp() override {
    MachineScreensTest::SetUp();
    platform::store::LocalStore::getLocal("vpStandalone").set(ShowPrize::TUTORIAL_MJ_ROOT_NAME, 1);
  }

  /** A won prize of the 9-prize table, shown. */
  std::shared_ptr<VideoPokerResultPop> win(int credits, const std::string& name = "Four of a Kind", int id = 8) {
    view->handleData("prize-info", VideoPokerMainView::Prize{credits, {0, 1, 2, 3}, 1000 + credits, name, id});
    // The prize data alone creates the pop-up, and it is picked up here, before it is shown. The
    // caller's own pointer lets a test look at the pop-up after the view has let go of it.
    auto pop = std::dynamic_pointer_cast<VideoPokerResultPop>(view->prize);
    view->handle(M::SHOW_PRIZE);
    return pop;
  }
  // The pop-up's y is measured inside the view, so the view's own offset is taken off the middle
  // of the stage.
  double middleY() { return stage->stageHeight() / 2.0 - view->y(); }
  bool onView(const std::shared_ptr<VideoPokerResultPop>& pop) { return pop->parent() == view.get() && pop->visible(); }
  bool prizeMarked() {
    // The cast to a reference throws if the view uses another kind of table, so a wrong table
    // cannot pass as "not marked".
    auto& table = dynamic_cast<games::videopoker::view::table::VideoPokerTableSmall&>(*view->table());
    for (const auto& row : table.rowList())
      if (row->won()) return true;
    return false;
  }
};

TEST_F(WinPopUp, DropsInCountsAndLeavesWhenItsCoinsHaveFallen) {
  // The platform decides between the coin shower and the plain wait, so it is set before the
  // machine is built.
  framework::config::ConfigData::me().setValue("platform", "android");
  buildWith(classicPrizes(9));
  auto pop = win(250);
  ASSERT_TRUE(pop);
  EXPECT_TRUE(onView(pop));
  EXPECT_LT(pop->y(), 0);
  EXPECT_FALSE(pop->txtName());  // the name is drawn as a picture now
  advance(600);
  EXPECT_NEAR(pop->y(), middleY(), 0.5);
  // At 600 + 300 = 900 ms the figure is between 0 and 250, which shows that it counts up and does
  // not jump.
  advance(300);
  EXPECT_GT(pop->txtCredits()->scaleX(), 1.0);  // the pulse
  EXPECT_GT(pop->creditsDisplay().value(), 0);
  EXPECT_LT(pop->creditsDisplay().value(), 250);
  ASSERT_TRUE(pop->coins());
  EXPECT_TRUE(pop->coins()->visible());
  EXPECT_DOUBLE_EQ(pop->coins()->rotation(), 180);
  EXPECT_EQ(pop->coins()->currentLabel(), "Anim" + std::to_string(ShowPrize::winLevelOf(8, 9)));
  // The level's shower lasts 30 frames; the pop-up waits for it, then shrinks for 0.6 s.
  advance(800);
  EXPECT_EQ(pop->creditsDisplay().value(), 250);
  EXPECT_FALSE(pop->visible());
  // At 1700 ms the pop-up is hidden but the row is not yet marked. By 2400 ms it has left the view
  // and the row is marked, so marking waits for the end of the shrink.
  EXPECT_FALSE(prizeMarked());
  advance(700);
  EXPECT_EQ(pop->parent(), nullptr);
  EXPECT_TRUE(prizeMarked());  // the view's prize-end handler has run
  EXPECT_TRUE(view->highlightRunning());
}

TEST_F(WinPopUp, AShowerThatNeverEndsStillLetsThePopUpGo) {
  framework::config::ConfigData::me().setValue("platform", "android");
  buildWith(classicPrizes(9));
  auto pop = win(250);
  // The drop takes about 600 ms, so at 620 ms the shower has just begun and can be stopped.
  advance(620);
  ASSERT_TRUE(pop->coins()->isPlaying());
  pop->coins()->stop();  // its "complete" never comes
  // The time since the shower began stays about 200 ms short of the fallback, so the pop-up must
  // still be there. The next 400 ms carry it past the limit, and 700 ms more cover the shrink.
  advance(ShowPrize::COINS_FALLBACK_MS - 200);
  EXPECT_TRUE(pop->visible());
  advance(400 + 700);
  EXPECT_EQ(pop->parent(), nullptr);
  EXPECT_TRUE(prizeMarked());
}

TEST_F(WinPopUp, OnIosTheCreditsDoNotPulseAndThePopUpLeavesASecondAfterLanding) {
  framework::config::ConfigData::me().setValue("platform", "ios");
  buildWith(classicPrizes(9));
  auto pop = win(250);
  advance(620);
  EXPECT_DOUBLE_EQ(pop->txtCredits()->scaleX(), 1.0);
  EXPECT_FALSE(pop->coins()->visible());
  // Landing at about 600 ms plus one second gives 1600. The pop-up is still there at 620 + 900 =
  // 1520 ms and hidden at 1720 ms.
  advance(900);
  EXPECT_TRUE(pop->visible());
  advance(200);
  EXPECT_FALSE(pop->visible());
  advance(700);
  EXPECT_EQ(pop->parent(), nullptr);
}

TEST_F(WinPopUp, AMachineClosedWhileThePopUpPlaysLetsGoOfIt) {
  framework::config::ConfigData::me().setValue("platform", "android");
  buildWith(classicPrizes(9));
  // Only a weak pointer is kept, as a shared one would hold the pop-up alive and make the last
  // check meaningless.
  std::weak_ptr<VideoPokerResultPop> pop = win(250);
  advance(800);
  // The stage, the view's own links and the fixture's pointer are released in turn. Running the
  // clock beyond the fallback then gives a leftover timer the chance to fire on the closed
  // machine.
  stage->removeChildren();
  view->dispose();
  view.reset();
  advance(ShowPrize::COINS_FALLBACK_MS + 1000);
  EXPECT_TRUE(pop.expired());
}

TEST_F(WinPopUp, NoCreditsShowNoPopUpButThePrizeIsStillMarked) {
  buildWith(classicPrizes(9));
  platform::store::LocalStore::getLocal("vpStandalone").remove(ShowPrize::TUTORIAL_MJ_ROOT_NAME);
  auto pop = win(0);
  EXPECT_FALSE(pop->visible());
  EXPECT_FALSE(view->tutorialBonusMJ);
  // The clock has not moved since the win, so the highlight starts at once when there is no pop-up
  // to wait for.
  EXPECT_TRUE(view->highlightRunning());
}

TEST_F(WinPopUp, ALongNameIsShrunkOntoOneLine) {
  buildWith(classicPrizes(9));
  auto pop = std::make_shared<VideoPokerResultPop>(*library, loop);
  pop->setData(10, "Four Aces with a Two, a Three or a Four beside them", 20);
  // The name must wrap at its drawn size, or one line after the fit would prove nothing. This
  // pop-up is built on its own, so its name is still a text field and not yet a picture.
  ASSERT_GT(pop->txtName()->numLines(), 1);
  const double size = games::videopoker::view::text::TextFit::toOneLine(*pop->txtName());
  EXPECT_EQ(pop->txtName()->numLines(), 1);
  EXPECT_LT(size, 34);
  EXPECT_GE(size, games::videopoker::view::text::TextFit::MIN_SIZE);
}

struct LevelCase {
  int prizeId;
  int prizes;
  int level;
};

TEST(WinLevel, RisesWithThePrizeAndStaysWithinTheBadges) {
  // The level stays between 0 and 6: prize 22 of 10 is held at 6 and prize -3 at 0. A table with
  // no prizes gives 0, so the number of prizes must not be used as a divisor unchecked.
  const LevelCase cases[] = {
      {9, 9, 6},  {1, 9, 0}, {3, 17, 1}, {17, 17, 6}, {22, 10, 6},  // prize ids beyond the number of prizes
      {5, 0, 0},                                                    // a pay table without prizes
      {-3, 9, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShowPrize::winLevelOf(c.prizeId, c.prizes), c.level) << c.prizeId << " of " << c.prizes;
}

TEST_F(WinPopUp, TheFirstWinStartsTheTutorialOnceThePopUpHasGoneAndNeverTwiceOverItself) {
  games::videopoker::settings::VideoPokerSettings::me().machineSettings()->hasAdvancedTutorial = true;  // phones
  buildWith(classicPrizes(9));
  auto& store = platform::store::LocalStore::getLocal("vpStandalone");
  // Without the stored mark and with the advanced tutorial allowed, the next win counts as the
  // first one.
  store.remove(ShowPrize::TUTORIAL_MJ_ROOT_NAME);
  auto pop = win(10);
  EXPECT_FALSE(view->tutorialBonusMJ) << "not over the pop-up";
  advance(2400);
  ASSERT_EQ(pop->parent(), nullptr);
  ASSERT_TRUE(view->tutorialBonusMJ);
  // Kept so that later checks can tell this very tutorial from a new one with the same text root.
  auto first = view->tutorialBonusMJ;
  EXPECT_EQ(first->textRoot(), ShowPrize::TUTORIAL_MJ_ROOT_NAME);
  EXPECT_TRUE(first->visible());
  advance(1600);

  // A second win while the tutorial is still open starts no second one, and its pop-up has the
  // screen to itself until it goes.
  pop = win(20);
  EXPECT_EQ(view->tutorialBonusMJ, first);
  // The open tutorial is hidden for the length of the second pop-up and shown again afterwards,
  // not closed.
  EXPECT_FALSE(first->visible());
  advance(2400);
  ASSERT_EQ(pop->parent(), nullptr);
  EXPECT_TRUE(first->visible());
  int tutorials = 0;
  // A match adds 1, so a tutorial attached to the view twice would give 2.
  for (const auto& child : view->children()) tutorials += child == first;
  EXPECT_EQ(tutorials, 1);
  advance(1600);

  // It plays its three steps by itself; then its completion is stored and no further win starts it.
  EXPECT_EQ(first->currentStep(), 2);
  advance(10000);
  EXPECT_TRUE(first->completed());
  EXPECT_EQ(store.get(ShowPrize::TUTORIAL_MJ_ROOT_NAME), 1);
  win(30);
  advance(2400);
  // The finished tutorial stays in the view's pointer; a new object here would mean that the
  // stored mark had been ignored.
  EXPECT_EQ(view->tutorialBonusMJ, first);
}

TEST_F(WinPopUp, TheStandaloneMachineShowsNoFirstWinTutorial) {
  // The setting is reached through a shared object, so the test first makes sure that the flag is
  // off.
  ASSERT_FALSE(games::videopoker::settings::VideoPokerSettings::me().machineSettings()->hasAdvancedTutorial);
  buildWith(classicPrizes(9));
  platform::store::LocalStore::getLocal("vpStandalone").remove(ShowPrize::TUTORIAL_MJ_ROOT_NAME);
  win(10);
  EXPECT_FALSE(view->tutorialBonusMJ);
}

/** A social handler that records what the pop-up asks of it; a login is reported when the test says. */
class FakeSocial : public framework::facebook::IFacebook {
 public:
  void init() override { ++inits; }
  void login(bool) override {}
  void shareLink(const std::optional<framework::facebook::FacebookLinkData>& link) override {
    // A share without link data is recorded as an empty entry, so the number of posts still equals
    // the number of calls.
    posts.push_back(link.value_or(framework::facebook::FacebookLinkData{}));
  }
  void getFriends() override {}
  void invite(framework::facebook::FacebookCallback) override {}
  void poke(const std::string&, framework::facebook::FacebookCallback) override {}
  void gift(const std::string&, framework::facebook::FacebookCallback) override {}
  void logout() override {}
  void close() override {}
  platform::signals::Signal<const framework::facebook::FacebookSession&>& sigLogin() override { return _login; }
  platform::signals::Signal<>& sigBusy() override { return _busy; }
  platform::signals::Signal<>& sigReady() override { return _ready; }
  platform::signals::Signal<const framework::facebook::FacebookError&>& sigError() override { return _error; }
  platform::signals::Signal<>& sigLogout() override { return _logout; }

  // Login is reported by hand, which leaves a gap between the click and the login in which a test
  // can see that nothing was posted.
  void reportLogin() { _login.dispatch(framework::facebook::FacebookSession{}); }
  int inits = 0;
  std::vector<framework::facebook::FacebookLinkData> posts;

 private:
  platform::signals::Signal<const framework::facebook::FacebookSession&> _login;
  platform::signals::Signal<> _busy, _ready, _logout;
  platform::signals::Signal<const framework::facebook::FacebookError&> _error;
};

TEST_F(WinPopUp, EachClickOnTheShareButtonPostsOnceTheHandlerHasLoggedIn) {
  // A pop-up drawn with a share button (the machine's own has none).
  auto shared = platform::assets::AssetLibrary::fromSources({{"share.xml", R"(<library>
        <symbol class="VideoPokerResultPopUI" width="300" height="200" originX="150" originY="100">
          <sprite name="txtCredits"><text name="label" width="200" height="40"/></sprite>
          <text name="txtName" width="200" height="40" multiline="true" wordWrap="true"/>
          <sprite name="btnShare" y="100"><shape><rect width="80" height="30" fill="#3B5998"/></shape></sprite>
        </symbol></library>)"}},
                                                            VP_APP_DIR);
  ASSERT_TRUE(shared) << shared.error().message;
  auto social = std::make_shared<FakeSocial>();
  // The pop-up gets its social handler from this factory, which hands out the recording one
  // whatever display object it is given.
  auto pop =
      std::make_shared<VideoPokerResultPop>(**shared, loop, [&](platform::display::DisplayObject&) { return social; });
  stage->addChild(pop);
  pop->setPosition(300, 200);
  auto button = pop->asset()->getChildByName("btnShare");
  ASSERT_EQ(pop->socialHandler(), social);

  click(*button);
  // The click only starts the handler; the post waits for the login report.
  EXPECT_EQ(social->inits, 1);
  EXPECT_TRUE(social->posts.empty());  // not logged in yet
  social->reportLogin();
  ASSERT_EQ(social->posts.size(), 1u);
  EXPECT_EQ(social->posts[0].name, "VideoPoker");
  EXPECT_EQ(social->posts[0].link, "");
  // A live session: the next click's login report posts once more, with one listener only.
  click(*button);
  social->reportLogin();
  EXPECT_EQ(social->inits, 2);
  EXPECT_EQ(social->posts.size(), 2u);
  // If a click added a listener without removing the last one, the second report would post twice
  // and the total would be 3, not 2.
  EXPECT_EQ(social->sigLogin().numListeners(), 1u);
  // The factory refers to a local of this test, so the pop-up is taken off the fixture's stage
  // before that local is gone.
  stage->removeChild(pop.get());
}

}  // namespace
