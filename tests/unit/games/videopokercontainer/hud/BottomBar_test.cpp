// The bottom bar and its menu: the menu's timer on the virtual clock, its sound and social-network
// buttons, and the bar following the HUD's sub-state with its one ranking request at a time.

#include "games/videopokercontainer/view/hud/bottombar/BottomBarController.hpp"

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/audio/SoundManager.hpp"
#include "games/videopokercontainer/settings/VideoPokerNorvelSettings.hpp"
#include "games/videopokercontainer/view/hud/bottombar/BottomBarMenuController.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"

namespace hudtest {
namespace {

using games::videopokercontainer::settings::VideoPokerNorvelSettings;
using games::videopokercontainer::view::hud::bottombar::BottomBarController;
using games::videopokercontainer::view::hud::bottombar::BottomBarMenuController;

/** Every analytics event as "action|label". */
class RecordingAnalytics : public platform::analytics::AnalyticsService {
 public:
  bool isSupported() const override { return true; }
  void trackPage(const std::string&, const std::string&) override {}
  void trackEvent(const std::string&, const platform::analytics::AnalyticsEvent& e) override {
    events.push_back(e.action + "|" + e.label.value_or(""));
  }
  std::vector<std::string> events;
};

const std::shared_ptr<RecordingAnalytics>& recorder() {
  static const auto service = std::make_shared<RecordingAnalytics>();
  return service;
}
// The analytics facade takes its service once, when first used: before any test of this program.
const bool kRecorderInstalled = (framework::analytics::QuentaAnalytics::useService(recorder()), true);

RecordingAnalytics& analytics() { return *recorder(); }

/** A ranking of n entries, the first worth `leader`, each next one 100 less. */
json ranking(int n, int leader = 1500) {
  json list = json::array();
  for (int i = 0; i < n; ++i)
    list.push_back({{"rankPosition", i + 1},
                    {"rankValue", std::max(0, leader - 100 * i)},
                    {"idUser", 0},
                    {"nombre", "player " + std::to_string(i + 1)}});
  return list;
}

class MenuTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    analytics().events.clear();
  }
  void TearDown() override {
    framework::audio::SoundManager::setMute(false);
    HudFixture::TearDown();
  }
  std::shared_ptr<BottomBarMenuController> menu() {
    auto made = std::make_shared<BottomBarMenuController>(
        *library, loop.scheduler(), [this](const std::string& function, const std::vector<std::string>& args) {
          pageCalls.push_back(function + "(" + args.at(1) + "," + args.at(2) + ")");
        });
    made->setPosition(10, 570);
    stage->addChild(made);
    made->sigSelect().add([this](const std::string& code) { codes.push_back(code); });
    return made;
  }
  void open(BottomBarMenuController& m) {
    click(*m.button());
    run(1000);  // the panel's opening frames
  }
  std::vector<std::string> codes, pageCalls;
};

TEST_F(MenuTest, AnOpenMenuClosesByItselfAfterFiveSecondsUnlessAChoiceClosedItFirst) {
  auto m = menu();
  EXPECT_FALSE(m->holder()->visible());
  open(*m);
  EXPECT_TRUE(m->shown());
  EXPECT_TRUE(m->holder()->visible());
  run(3900);
  EXPECT_TRUE(m->shown());
  run(200);
  EXPECT_FALSE(m->shown());
  EXPECT_FALSE(m->holder()->visible());
  EXPECT_EQ(m->holder()->currentFrame(), 1);
  EXPECT_EQ(analytics().events, (std::vector<std::string>{"menuClick|true", "menuClick|false"}));
  EXPECT_EQ(pageCalls, (std::vector<std::string>{"gaTrackEvent(menuClick,true)", "gaTrackEvent(menuClick,false)"}));

  // Help closes the menu; the timer stopped with it and cannot open it again later.
  analytics().events.clear();
  open(*m);
  run(1000);
  click(*m->helpButton());
  EXPECT_FALSE(m->shown());
  EXPECT_EQ(codes, std::vector<std::string>{"1"});
  run(10000);
  EXPECT_FALSE(m->shown());
  EXPECT_EQ(analytics().events, (std::vector<std::string>{"menuClick|true", "menuClick|false"}));
}

TEST_F(MenuTest, TheSoundIconTheStoredFlagAndTheMuteAgreeAtEveryClickAndAtStartUp) {
  struct Case {
    std::optional<bool> stored;
    int iconBefore;
    bool storedAfterClick;
    int iconAfter;
  };
  for (const Case c : {Case{std::nullopt, 1, false, 2}, Case{true, 1, false, 2}, Case{false, 2, true, 1}}) {
    ASSERT_TRUE(VideoPokerNorvelDataModel::me().saveToSO("audio", c.stored ? json(*c.stored) : json()));
    BottomBarMenuController::applyStoredSound();
    EXPECT_EQ(framework::audio::SoundManager::mute(), c.stored == false) << "start-up follows the stored flag";
    auto m = menu();
    EXPECT_EQ(m->audioButton()->currentFrame(), c.iconBefore);
    open(*m);
    codes.clear();
    click(*m->audioButton());
    EXPECT_EQ(codes, std::vector<std::string>{"2"});
    EXPECT_EQ(m->audioButton()->currentFrame(), c.iconAfter);
    EXPECT_EQ(VideoPokerNorvelDataModel::me().getFromSO("audio"), json(c.storedAfterClick));
    // The HUD turns the mute over on "2": it then matches the icon.
    framework::audio::SoundManager::setMute(!framework::audio::SoundManager::mute());
    EXPECT_EQ(framework::audio::SoundManager::mute(), !c.storedAfterClick);
    stage->removeChild(m.get());
  }
}

TEST_F(MenuTest, TheSocialButtonTakesOneClickUntilTheLinkStateComesBack) {
  auto& flags = VideoPokerNorvelSettings::me();
  flags._menuFacebookLoginEnabled = true;
  flags._menuFacebookButtonFrame = 2;
  auto m = menu();
  EXPECT_EQ(m->facebookButton()->currentFrame(), 2);
  open(*m);
  click(*m->facebookButton());
  EXPECT_TRUE(codes.empty()) << "not clickable before the link state is known";

  m->setFBConnected(true);
  EXPECT_EQ(m->facebookButton()->currentFrame(), 1);
  click(*m->facebookButton());
  EXPECT_EQ(codes, std::vector<std::string>{"4"});
  EXPECT_EQ(m->facebookButton()->currentFrame(), 3);
  open(*m);
  click(*m->facebookButton());
  EXPECT_EQ(codes.size(), 1u) << "waiting for the social network";
  // A cancelled or failed login tells the same link state again: the button is back.
  m->setFBConnected(true);
  m->setFBConnected(true);
  click(*m->facebookButton());
  EXPECT_EQ(codes, (std::vector<std::string>{"4", "4"})) << "one click, one code";

  // On the web build the button stays inactive.
  flags._menuFacebookLoginEnabled = false;
  flags._menuFacebookButtonFrame = 3;
  auto web = menu();
  web->setFBConnected(false);
  open(*web);
  click(*web->facebookButton());
  EXPECT_EQ(web->facebookButton()->currentFrame(), 3);
  EXPECT_EQ(codes.size(), 2u);
}

class BottomBarTest : public HudFixture {
 protected:
  std::shared_ptr<BottomBarController> bar() {
    auto made = std::make_shared<BottomBarController>(
        BottomBarController::Services{*controller, *library, loop, tweener, &loader});
    made->setY(640);
    made->sigAction().add([this](const std::string& code) { actions.push_back(code); });
    stage->addChild(made);
    return made;
  }
  void answerRanking(int n) {
    answer(SfsObject().set("_cmd", "getGlobalRanking").set("_globalRanking", ranking(n).dump()));
    run(600);
  }
  std::size_t asked() const { return requestsOf("getGlobalRanking").size(); }
  std::vector<std::string> actions;
};

TEST_F(BottomBarTest, TheLobbyAsksOnceForFiveTopGainersAndTheAnswerSlidesTheStripInBelowTheMenu) {
  signIn(userState(1000), json::array({stageJson(1, 1)}));
  auto b = bar();
  EXPECT_EQ(b->state(), BottomBarController::LOBBY);
  ASSERT_EQ(asked(), 1u);
  EXPECT_EQ(requestsOf("getGlobalRanking")[0].params, std::vector<std::string>{"5"});
  b->setState(BottomBarController::MACHINE);
  b->setState(BottomBarController::LOBBY);
  EXPECT_EQ(asked(), 1u) << "nothing more while the first is out";

  answerRanking(7);
  ASSERT_TRUE(b->ranking());
  EXPECT_DOUBLE_EQ(b->ranking()->y(), -173);
  EXPECT_DOUBLE_EQ(b->ranking()->x(), 80);
  EXPECT_EQ(b->ranking()->entries().size(), 5u);
  EXPECT_LT(b->getChildIndex(b->ranking()), b->getChildIndex(b->menu()));
  click(*b->ranking()->exploreButton());
  EXPECT_EQ(actions, std::vector<std::string>{"ranking-window"});

  // Out to a machine and back: the strip slides out and in, asks again and is refilled; the menu
  // stays above it at every answer.
  b->setState(BottomBarController::MACHINE);
  run(600);
  EXPECT_DOUBLE_EQ(b->ranking()->y(), 30);
  EXPECT_FALSE(b->background()->visible());
  b->setState(BottomBarController::LOBBY);
  EXPECT_TRUE(b->background()->visible());
  EXPECT_EQ(asked(), 2u);
  run(600);
  EXPECT_DOUBLE_EQ(b->ranking()->y(), -173);
  EXPECT_DOUBLE_EQ(b->ranking()->entries().front()->view()->alpha(), 0) << "faded out until the answer";
  answerRanking(2);
  EXPECT_EQ(b->ranking()->entries().size(), 2u);
  EXPECT_DOUBLE_EQ(b->ranking()->entries().front()->view()->alpha(), 1);
  EXPECT_LT(b->getChildIndex(b->ranking()), b->getChildIndex(b->menu()));
}

TEST_F(BottomBarTest, ARankingThatCameToNothingIsAskedForAgainAtTheNextLobby) {
  // Not connected: the request is dropped.
  auto b = bar();
  run();
  EXPECT_FALSE(b->waitingForRanking());
  signIn(userState(1000), json::array({stageJson(1, 1)}));
  b->setState(BottomBarController::MACHINE);
  b->setState(BottomBarController::LOBBY);
  ASSERT_EQ(asked(), 1u);

  // An error answer ends it too.
  answer(SfsObject().set("_cmd", "getGlobalRanking").set("_err", 6).set("_errDescription", "busy"));
  EXPECT_FALSE(b->waitingForRanking());
  b->setState(BottomBarController::MACHINE);
  b->setState(BottomBarController::LOBBY);
  EXPECT_EQ(asked(), 2u);

  // An answer that arrives while a machine is shown is dropped, and the lobby asks again.
  b->setState(BottomBarController::MACHINE);
  answerRanking(3);
  EXPECT_FALSE(b->ranking());
  b->setState(BottomBarController::LOBBY);
  EXPECT_EQ(asked(), 3u);
  answerRanking(3);
  EXPECT_TRUE(b->ranking());
}

}  // namespace
}  // namespace hudtest
