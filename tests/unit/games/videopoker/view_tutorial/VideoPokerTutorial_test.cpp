/*
 * Drives the tutorial runner on a stage under a clock that the tests advance by hand, and checks
 * what it shows, reports and stores. The fixture builds a runner over a clip; a test then pushes
 * it on with next(), a routed machine action, showStep() or the skip button, and advances time
 * until the clip rests. Step changes are announced by events of the clip itself, so a call and its
 * visible effect can lie many frames apart. Recorded analytics and configuration outlive a single
 * test, so SetUp resets the parts that the checks read.
 */
#include <gtest/gtest.h>

#include "framework/analytics/QuentaAnalytics.hpp"
#include "games/videopoker/view/tutorial/MachineTutorialSteps.hpp"
#include "games/videopoker/view/tutorial/VideoPokerTutorial.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "unit/games/videopoker/view/MachineViewFixture.hpp"

namespace {

using games::videopoker::view::tutorial::VideoPokerTutorial;
using platform::display::MovieClip;
using platform::display::Sprite;

struct RecordingAnalytics : platform::analytics::AnalyticsService {
  bool isSupported() const override { return true; }
  void trackPage(const std::string&, const std::string&) override {}
  void trackEvent(const std::string&, const platform::analytics::AnalyticsEvent& event) override {
    events.push_back(event);
  }
  std::vector<platform::analytics::AnalyticsEvent> events;
};

// The recorder is a function-local static, built on the first call and then shared by the whole
// process, so events of an earlier test stay in it until SetUp clears them.
RecordingAnalytics& analytics() {
  // The facade is made once per process, over the service given before its first use.
  static auto service = [] {
    auto s = std::make_shared<RecordingAnalytics>();
    framework::analytics::QuentaAnalytics::useService(s);
    framework::analytics::QuentaAnalytics::me();
    return s;
  }();
  return *service;
}

class Tutorial : public machinetest::MachineViewTest {
 protected:
  void SetUp() override {
    MachineViewTest::SetUp();
    analytics().events.clear();
    // Completing the machine tutorial writes false here, so each test starts by putting the
    // setting back to true.
    framework::config::ConfigData::me().setValue("tutorial", true);
    stage->addChild(host);
  }

  // The completion listener is attached before start() so that no completion can be missed. It
  // counts into the fixture, so a test that makes two runners adds both to the same counter.
  std::shared_ptr<VideoPokerTutorial> machineTutorial() {
    auto runner = std::make_shared<VideoPokerTutorial>(*library);
    runner->sigCompleted.add([this](VideoPokerTutorial&) { ++completions; });
    host->addChild(runner);
    runner->start();
    return runner;
  }
  // A missing child, or one that is not a text field, gives an empty string instead of a crash, so
  // a comparison with a step's text simply fails.
  std::string text(const VideoPokerTutorial& runner) const {
    auto field =
        std::dynamic_pointer_cast<platform::display::TextField>(runner.clip()->getChildByName("txtCurrentStep"));
    return field ? field->text() : std::string();
  }
  static std::string step(int n) {
    return framework::language::LangParser::me().getString("IDS_TUTORIAL_STEP_" + std::to_string(n));
  }
  // Reads the store's file instead of asking the store object, which proves that the values were
  // written out. Exceptions are turned off in the parser, so malformed content comes back as a
  // discarded value.
  nlohmann::json storedOnDisk() const {
    return nlohmann::json::parse(machinetest::readFile(platform::store::LocalStore::getLocal("vpStandalone").file()),
                                 nullptr, false);
  }

  std::shared_ptr<Sprite> host = std::make_shared<Sprite>();
  int completions = 0;
};

TEST_F(Tutorial, FiveStepsPlayedAtTheStopsCompleteTheMachineTutorial) {
  auto runner = machineTutorial();
  EXPECT_EQ(runner->currentStep(), 1);
  EXPECT_EQ(text(*runner), step(1));
  advance(1000);
  EXPECT_EQ(runner->clip()->currentFrame(), 1) << "step 1 waits for the player";

  // The first next() announces step 2 on the way and comes to rest at step 3, which is why 2 is
  // absent from the list. Four calls therefore change the step five times, with labels 2 to 6 in
  // the analytics.
  for (int expected : {3, 4, 5, 6}) {
    EXPECT_TRUE(runner->next());
    advance(3000);
    EXPECT_EQ(runner->currentStep(), expected);
    EXPECT_EQ(text(*runner), step(expected));
    EXPECT_FALSE(runner->clip()->isPlaying());
  }
  ASSERT_EQ(analytics().events.size(), 5u) << "one event per step change";
  EXPECT_EQ(analytics().events[0].category, "tp_1");
  EXPECT_EQ(analytics().events[0].action, "IDS_TUTORIAL_STEP_");
  EXPECT_EQ(analytics().events[0].label, "2");
  EXPECT_EQ(analytics().events[4].label, "6");
  EXPECT_EQ(completions, 0);

  EXPECT_TRUE(runner->next());
  advance(1000);
  EXPECT_TRUE(runner->completed());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(runner->parent(), nullptr) << "the tutorial leaves the screen";
  EXPECT_FALSE(runner->next());
  const auto stored = storedOnDisk();
  EXPECT_EQ(stored["passed"], 1);
  EXPECT_EQ(stored["IDS_TUTORIAL_STEP_"], 1);
  EXPECT_FALSE(framework::config::ConfigData::me().getValue("tutorial").toBool());
  EXPECT_EQ(framework::config::ConfigData::me().getValue("IDS_TUTORIAL_STEP_").toInt(), 1);
}

// While the clip moves, next() returns true yet neither queues nor skips a step: after two calls
// the runner rests at step 3, not 4. It returns false once the tutorial is completed.
TEST_F(Tutorial, APlayOnWhileTheClipMovesChangesNothing) {
  auto runner = machineTutorial();
  runner->next();
  advance(1000);  // between step 2 and step 3
  EXPECT_TRUE(runner->clip()->isPlaying());
  EXPECT_TRUE(runner->next());
  advance(3000);
  EXPECT_EQ(runner->currentStep(), 3);
  EXPECT_EQ(runner->clip()->currentFrame(), 69);
}

TEST_F(Tutorial, SkipCompletesAtOnceAndLaterAnnouncementsChangeNothing) {
  auto runner = machineTutorial();
  auto skip = runner->clip()->getChildByName("btnSkip");
  ASSERT_TRUE(skip);
  EXPECT_EQ(std::dynamic_pointer_cast<platform::display::TextField>(
                std::dynamic_pointer_cast<Sprite>(skip)->getChildByName("label"))
                ->text(),
            "Skip");
  runner->next();
  advance(500);
  EXPECT_EQ(runner->currentStep(), 2);
  // The clip is held separately so that its events can still be dispatched after the skip has
  // completed the runner. A late "change" must not move the step from 2 to 3, and neither
  // "complete" nor end() may count a second completion.
  auto clip = runner->clip();
  click(*skip);
  EXPECT_TRUE(runner->completed());
  EXPECT_EQ(completions, 1);
  clip->dispatchEvent("change");
  clip->dispatchEvent("complete");
  runner->end();
  EXPECT_EQ(runner->currentStep(), 2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(storedOnDisk()["passed"], 1);
}

// Other tutorials run their own clips: one that announces a step without a text field still runs, and
// its completion is stored under its own root without touching the machine tutorial's setting.
TEST_F(Tutorial, AClipWithoutStepTextRunsToItsEnd) {
  auto bare = platform::assets::AssetLibrary::fromSources({{"bare.xml", R"(<library><symbol class="Bare" frames="3">
           <script frame="2" action="dispatch" event="change"/>
           <script frame="2" action="dispatch" event="checkpoint"/>
           <script frame="3" action="dispatch" event="complete"/>
           <shape name="bg"><rect width="10" height="10" fill="#000000"/></shape></symbol></library>)"}},
                                                          VP_APP_DIR);
  ASSERT_TRUE(bare.ok()) << bare.error().message;
  // The third argument is the root under which completion is stored; the clip is handed in ready
  // made. Frame 2 raises the step from 1 to 2 and signals the checkpoint, and frame 3 completes
  // the run.
  auto runner =
      std::make_shared<VideoPokerTutorial>(*library, (*bare)->create<MovieClip>("Bare"), "IDS_MINIJUEGO_STEP_");
  int checkpoints = 0;
  runner->sigCheckpoint.add([&] { ++checkpoints; });
  host->addChild(runner);
  runner->start();
  runner->next();
  advance(200);
  EXPECT_TRUE(runner->completed());
  EXPECT_EQ(runner->currentStep(), 2);
  EXPECT_EQ(checkpoints, 1);
  const auto stored = storedOnDisk();
  EXPECT_EQ(stored["IDS_MINIJUEGO_STEP_"], 1);
  EXPECT_EQ(stored["passed"], 1);
  EXPECT_FALSE(stored.contains("IDS_TUTORIAL_STEP_"));
  EXPECT_TRUE(framework::config::ConfigData::me().getValue("tutorial").toBool());
}

}  // namespace

TEST_F(Tutorial, ThePointerFigureLetsPressesThroughToWhatItPointsAt) {
  auto runner = machineTutorial();
  auto pointer = runner->clip()->getChildByName("pointer");
  ASSERT_NE(pointer, nullptr);
  // Bounds are taken in stage coordinates because hitTarget() is asked with stage positions.
  const auto bounds = pointer->getBounds(stage.get());
  const double x = bounds.x + bounds.width / 2, y = bounds.y + bounds.height / 2;
  // A press may land on a child of the figure, so the whole parent chain is walked. If nothing is
  // hit, the loop does not run and the press counts as let through.
  for (auto* hit = stage->hitTarget(x, y); hit; hit = hit->parent())
    EXPECT_NE(hit, pointer.get()) << "the pointer took a press meant for what lies below it";
}

namespace {

using games::videopoker::view::tutorial::MachineTutorialSteps;

// The actions as the machine routes them through one first hand and the start of the next, and the
// step the tutorial stands at after each, once its clip has come to rest.
TEST_F(Tutorial, TheStepsFollowTheHandInOrder) {
  // One routed action and the step expected after it. For "hold", a false flag is the release of a
  // card, which never moves the tutorial on in these hands.
  struct Routed {
    const char* action;
    bool flag;
    int step;
  };
  const std::vector<std::vector<Routed>> hands = {
      {{"bet", true, 3},
       {"betall", true, 3},
       {"deal", true, 4},
       {"cards-ready", true, 4},
       {"hold", true, 5},
       {"hold", true, 5},
       {"hold", false, 5},
       {"deal", true, 6},
       {"cards-ready", true, 6},
       {"deal", true, 7}},
      // A deal without a bet and a draw without a hold skip the steps they passed.
      {{"deal", true, 4}, {"cards-ready", true, 4}, {"hold", false, 4}, {"deal", true, 6}, {"bet", true, 7}},
  };
  // Each hand gets a fresh runner. SetUp runs once per test, so the second one starts after the
  // first has already switched the tutorial setting off.
  for (const auto& hand : hands) {
    auto runner = machineTutorial();
    for (const auto& routed : hand) {
      SCOPED_TRACE(std::string(routed.action) + (routed.flag ? "" : " (release)"));
      MachineTutorialSteps::onAction(*runner, routed.action, routed.flag);
      advance(3000);
      // At the end there is no further text or stop frame to compare, so only completion is
      // checked.
      if (routed.step == MachineTutorialSteps::END) {
        EXPECT_TRUE(runner->completed());
        continue;
      }
      ASSERT_FALSE(runner->completed());
      EXPECT_EQ(runner->currentStep(), routed.step);
      EXPECT_EQ(text(*runner), step(routed.step));
      EXPECT_EQ(runner->clip()->currentFrame(), MachineTutorialSteps::stopFrame(routed.step));
    }
  }
}

// "bet" starts the move towards step 3, and "deal" arrives 400 ms into it. The action is applied
// as if step 3 had been reached, so the clip rests at step 4; were it dropped, the runner would
// stop at 3.
TEST_F(Tutorial, AnActionWhileTheClipMovesTakesTheStepItIsMovingTo) {
  auto runner = machineTutorial();
  MachineTutorialSteps::onAction(*runner, "bet", true);
  advance(400);  // on the way from the bets to "press Play"
  ASSERT_TRUE(runner->clip()->isPlaying());
  MachineTutorialSteps::onAction(*runner, "deal", true);
  advance(3000);
  EXPECT_EQ(runner->currentStep(), 4);
  EXPECT_EQ(text(*runner), step(4));
}

TEST_F(Tutorial, ThePointerReachesPlayOnlyWithTheTextThatAsksForIt) {
  auto runner = machineTutorial();
  auto pointer = runner->clip()->getChildByName("pointer");
  const double playX = 909;
  runner->next();
  // The loop ends when the clip rests, with a cap of 400 turns of 20 ms, or 8 seconds, so a clip
  // that never stops fails the test instead of hanging it. Small turns let the pointer be sampled
  // along its way: during step 2 it must stay left of 809.
  for (int i = 0; i < 400 && runner->clip()->isPlaying(); ++i) {
    advance(20);
    if (runner->currentStep() == 2) {
      EXPECT_LT(pointer->x(), playX - 100) << "frame " << runner->clip()->currentFrame();
    }
  }
  EXPECT_EQ(runner->currentStep(), 3);
  EXPECT_DOUBLE_EQ(pointer->x(), playX);
}

TEST_F(Tutorial, OnlyTheSkipButtonTakesPressesAtEveryStep) {
  auto runner = machineTutorial();
  // Step 2 is left out because the clip only passes through it. showStep() jumps straight to each
  // stop frame, so no time has to be advanced.
  for (int s : {1, 3, 4, 5, 6}) {
    SCOPED_TRACE(s);
    runner->showStep(s, MachineTutorialSteps::stopFrame(s));
    for (const char* part : {"bubble", "txtCurrentStep", "pointer"}) {
      const auto bounds = runner->clip()->getChildByName(part)->getBounds(stage.get());
      const double x = bounds.x + bounds.width / 4, y = bounds.y + bounds.height / 2;
      // Looking for the clip itself among the ancestors covers all of its parts at once, since a
      // hit on any descendant would lead up to it.
      for (auto* hit = stage->hitTarget(x, y); hit; hit = hit->parent())
        EXPECT_NE(hit, runner->clip().get()) << part << " took a press meant for what lies below it";
    }
    const auto skip = runner->clip()->getChildByName("btnSkip");
    const auto b = skip->getBounds(stage.get());
    bool onSkip = false;
    for (auto* hit = stage->hitTarget(b.x + b.width / 2, b.y + b.height / 2); hit; hit = hit->parent())
      onSkip |= hit == skip.get();
    EXPECT_TRUE(onSkip);
  }
}

}  // namespace
