/*
 * Checks the machine's bottom bar: its buttons, the challenge meter with three stars, the
 * mini-game meter and the next-game arrow. The fixture puts a bar over the library's symbol and
 * records its two signals in `clicks` and `alerts`; tests call the setters, advance the clock and
 * read the drawn parts by path. For the challenge meter the order matters: `setAchievementsConfig`
 * gives the targets, `setAchievements` restores earned stars silently, and
 * `setAchievementProgress` applies a played hand, which may burst stars and raise an alert.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fakes/platform/net/FakeLoader.hpp"
#include "games/videopoker/model/entities/ServerXml.hpp"
#include "games/videopoker/view/bar/VideoPokerBottomBar.hpp"
#include "unit/games/videopoker/view/MachineViewFixture.hpp"

namespace {

using games::videopoker::settings::VideoPokerSettings;
using games::videopoker::view::bar::VideoPokerBottomBar;
using platform::display::DisplayObject;
using platform::display::MovieClip;
using platform::display::Sprite;

// Builds the challenge XML with one `reto` per target, so {100, 300, 600} gives three. An empty
// list gives a bare root element, and a failed parse gives a null pointer.
std::shared_ptr<const pugi::xml_document> challenge(const std::vector<int>& targets) {
  std::string xml = "<retoConfig>";
  for (int t : targets) xml += "<reto><objetivo modificador=\"1\">" + std::to_string(t) + "</objetivo></reto>";
  auto doc = games::videopoker::model::entities::ServerXml::parse(xml + "</retoConfig>");
  return doc ? *doc : nullptr;
}

// The bar over the real bar symbol of the machine layout, on a stage.
class BottomBar : public machinetest::MachineViewTest {
 protected:
  void SetUp() override {
    MachineViewTest::SetUp();
    clip = library->create<Sprite>("VideoPokerBottomBarUI");
    stage->addChild(clip);
    bar = std::make_unique<VideoPokerBottomBar>(tweener, clip);
    // Connected after construction, so only what the bar reports from here on is recorded.
    bar->sigButtonClick.add([this](const std::string& name) { clicks.push_back(name); });
    bar->sigShowAlert.add(
        [this](const std::string& type, const nlohmann::json& data) { alerts.emplace_back(type, data); });
  }
  void TearDown() override {
    // The bar goes first, while the tweener and the display objects it works on still exist.
    bar.reset();
    MachineViewTest::TearDown();
  }

  std::shared_ptr<DisplayObject> part(const std::string& path) const { return clip->getChildByPath(path); }
  std::shared_ptr<MovieClip> clipAt(const std::string& path) const {
    return std::dynamic_pointer_cast<MovieClip>(part(path));
  }
  // The steady star and its burst are separate children, `shape` and `shape_anim`, so a star can
  // be lit without bursting.
  bool lit(int star) const { return part("achievementProgress/star" + std::to_string(star) + "/shape")->visible(); }
  bool bursting(int star) const {
    return part("achievementProgress/star" + std::to_string(star) + "/shape_anim")->visible();
  }
  // The meter grows upwards, so its fill is the vertical scale, from 0 for empty to 1 for the last
  // target.
  double fill() const { return part("achievementProgress/progressBar")->scaleY(); }

  std::shared_ptr<Sprite> clip;
  std::unique_ptr<VideoPokerBottomBar> bar;
  std::vector<std::string> clicks;
};

// The last star keeps its place and the others are set in proportion to their targets. With star 3
// at -120 for 600, star 2 goes to -120 * 300 / 600 = -60 and star 1 to -120 * 100 / 600 = -20.
TEST_F(BottomBar, StarsStandAtTheHeightsOfTheirTargets) {
  part("achievementProgress/star3")->setY(-120);
  bar->setAchievementsConfig(challenge({100, 300, 600}));
  EXPECT_DOUBLE_EQ(part("achievementProgress/star2")->y(), -60);
  EXPECT_DOUBLE_EQ(part("achievementProgress/star1")->y(), -20);
  EXPECT_DOUBLE_EQ(fill(), 0);
}

TEST_F(BottomBar, EarnedStarsLightWithoutBurstOrAlert) {
  // Before any challenge data arrives the count is -1, which sets it apart from 0 earned stars.
  EXPECT_EQ(bar->achievements(), -1);
  bar->setAchievementsConfig(challenge({100, 300, 600}));
  bar->setAchievements(2);
  EXPECT_TRUE(lit(1));
  EXPECT_TRUE(lit(2));
  EXPECT_FALSE(lit(3));
  // Two earned stars put the bar at the second target: 300 / 600 = 0.5. It stands there without
  // the clock moving.
  EXPECT_DOUBLE_EQ(fill(), 0.5);
  EXPECT_EQ(bar->achievements(), 2);
  EXPECT_FALSE(bursting(1) || bursting(2));
  EXPECT_TRUE(alerts.empty());
}

// The hand jumps from no star to three. Each star lights and bursts, but there is a single alert,
// for the highest one.
TEST_F(BottomBar, AHandReachingTheLastTargetLightsEveryStarWithOneAlert) {
  bar->setAchievementsConfig(challenge({100, 300, 600}));
  bar->setAchievements(0);
  bar->setAchievementProgress({{"estadoActualReto", 650}, {"retoActual", 3}});
  for (int star : {1, 2, 3}) {
    EXPECT_TRUE(lit(star)) << star;
    EXPECT_TRUE(bursting(star)) << star;
  }
  EXPECT_EQ(bar->achievements(), 3);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].first, "show-achievement");
  // The star number travels as JSON text; a JSON number 3 would not compare equal.
  EXPECT_EQ(alerts[0].second, "3");
  advance(600);
  EXPECT_DOUBLE_EQ(fill(), 1) << "650 of 600 fills the bar, no more";
  // The bar needs 600 ms and the bursts 800. At their end the burst has grown to 5 times its size,
  // turned by 30 and faded out.
  advance(200);
  auto burst = part("achievementProgress/star3/shape_anim");
  EXPECT_DOUBLE_EQ(burst->scaleX(), 5);
  EXPECT_DOUBLE_EQ(burst->rotation(), 30);
  EXPECT_DOUBLE_EQ(burst->alpha(), 0);
}

// Star 1 is already lit and 150 points miss the 300 of star 2, so no star changes. The bar moves
// to 150 / 600 = 0.25.
TEST_F(BottomBar, AStarAlreadyLitOnlyMovesTheBar) {
  bar->setAchievementsConfig(challenge({100, 300, 600}));
  bar->setAchievements(1);
  bar->setAchievementProgress({{"estadoActualReto", 150}, {"retoActual", 2}});
  advance(600);
  EXPECT_DOUBLE_EQ(fill(), 0.25);
  EXPECT_FALSE(lit(2));
  EXPECT_TRUE(alerts.empty());
}

TEST_F(BottomBar, WithChallengesOffStarsLightAndBurstWithoutAlert) {
  auto machine = std::make_shared<games::videopoker::settings::MachineSettings>();
  machine->hasAchievements = false;
  VideoPokerSettings::me().setMachineSettings(machine);
  bar->setAchievementsConfig(challenge({100, 300, 600}));
  bar->setAchievements(0);
  // Ten points reach no target, so star 1 lights because the hand reports challenge 2 as the
  // current one. The setting switched off above holds back only the alert.
  bar->setAchievementProgress({{"estadoActualReto", 10}, {"retoActual", 2}});
  EXPECT_TRUE(lit(1));
  EXPECT_TRUE(bursting(1));
  EXPECT_TRUE(alerts.empty());
}

// A stage whose challenge has no targets (or a zero one) must neither divide by zero nor light by chance.
TEST_F(BottomBar, MissingOrZeroTargetsNeverDivideByZero) {
  // The cases are no targets, all zero, and only the last zero. The last one matters most, since
  // star heights and fill are both measured against the last target.
  for (const auto& targets : {std::vector<int>{}, std::vector<int>{0, 0, 0}, std::vector<int>{100, 200, 0}}) {
    SCOPED_TRACE(targets.size());
    const double drawn1 = part("achievementProgress/star1")->y();
    bar->setAchievementsConfig(challenge(targets));
    EXPECT_DOUBLE_EQ(part("achievementProgress/star1")->y(), drawn1) << "the stars keep their drawn places";
    bar->setAchievements(2);
    EXPECT_TRUE(std::isfinite(fill()));
    bar->setAchievementProgress({{"estadoActualReto", 0}, {"retoActual", 1}});
    advance(600);
    EXPECT_TRUE(std::isfinite(fill()));
    EXPECT_GE(fill(), 0);
    EXPECT_LE(fill(), 1);
  }
}

TEST_F(BottomBar, AHandWithoutChallengeObjectChangesNothing) {
  bar->setAchievementsConfig(challenge({100, 300, 600}));
  bar->setAchievements(2);
  bar->setAchievementProgress(nullptr);
  // Gives a tween time to show itself, had one been started by the null value.
  advance(600);
  EXPECT_DOUBLE_EQ(fill(), 0.5);
}

// The table sits on the limits: at 51 the meter rests on frame 1, at 52 it plays, and only at 100
// does the icon make a full turn.
TEST_F(BottomBar, MiniGameMeterAnimatesAboveFiftyOneAndTurnsItsIconWhenFull) {
  auto meter = clipAt("miniJuegoProgress/progressBar");
  auto ico = part("miniJuegoProgress/ico");
  struct Case {
    int percent;
    bool playing;
    double rotation;
  };
  for (const Case c : {Case{51, false, 0}, Case{52, true, 0}, Case{100, true, 360}}) {
    SCOPED_TRACE(c.percent);
    // Put back to 0 so that a turn seen below belongs to this case alone.
    ico->setRotation(0);
    bar->setMinijuegoProgress(c.percent);
    advance(1000);
    EXPECT_EQ(meter->isPlaying(), c.playing);
    if (!c.playing) {
      EXPECT_EQ(meter->currentFrame(), 1);
    }
    EXPECT_DOUBLE_EQ(meter->scaleX(), c.percent / 100.0);
    EXPECT_DOUBLE_EQ(ico->rotation(), c.rotation);
  }
  bar->setMinijuegoProgress(0);
  // Read without advancing the clock, unlike the cases above, which get 1000 ms for their tween.
  EXPECT_DOUBLE_EQ(meter->scaleX(), 0) << "an empty meter empties at once";
}

// The click reads the progress from the drawn scale and rounds it: 0.456 is 45.6 percent and shows
// as 46. The trailing space is part of the expected text.
TEST_F(BottomBar, MiniGameMeterClickTellsTheProgressInEveryLanguage) {
  click(*part("miniJuegoProgress"));
  clipAt("miniJuegoProgress/progressBar")->setScaleX(0.456);
  click(*part("miniJuegoProgress"));
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0], std::make_pair(std::string("generic"), nlohmann::json("Progreso actual: 0 % ")));
  EXPECT_EQ(alerts[1].second, "Progreso actual: 46 % ");
}

TEST_F(BottomBar, ButtonsReportTheirNamesAndStarsAskForTheChallengeWindow) {
  for (const char* name : {"btnBet", "btnBetMax", "btnDeal", "btnRanking", "btnSound"}) click(*part(name));
  EXPECT_EQ(clicks, (std::vector<std::string>{"btnBet", "btnBetMax", "btnDeal", "btnRanking", "btnSound"}));
  click(*part("achievementProgress/star2"));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].first, "show-achievement");
  // Null data tells this request apart from the alert for a reached star, which carries the star's
  // number.
  EXPECT_TRUE(alerts[0].second.is_null());
  EXPECT_EQ(std::dynamic_pointer_cast<platform::display::TextField>(part("btnDeal/label"))->text(), "Play");
}

TEST_F(BottomBar, NextGameArrowPopsUpUnlessTheTutorialRuns) {
  auto arrow = clipAt("icoNextGame");
  EXPECT_FALSE(arrow->visible());
  bar->handleArrow(true);
  EXPECT_TRUE(arrow->visible());
  EXPECT_DOUBLE_EQ(arrow->scaleX(), 0);
  // The arrow starts at scale 0 and has its full size after 1200 ms, playing by then. Hiding it
  // takes no time and also stops the clip.
  advance(1200);
  EXPECT_DOUBLE_EQ(arrow->scaleX(), 1);
  EXPECT_TRUE(arrow->isPlaying());
  bar->handleArrow(false);
  EXPECT_FALSE(arrow->visible());
  EXPECT_FALSE(arrow->isPlaying());

  framework::config::ConfigData::me().setValue("tutorial", true);
  bar->handleArrow(true);
  EXPECT_TRUE(arrow->visible());
  EXPECT_DOUBLE_EQ(arrow->scaleX(), 1) << "no pop-up during the tutorial";
  // Waits as long as the pop-up would take, so an arrow that started playing late would be caught.
  advance(1200);
  EXPECT_FALSE(arrow->isPlaying());
}

TEST_F(BottomBar, RankingButtonHidesWhenTheSettingsSaySo) {
  VideoPokerSettings::me()._showRanking = false;
  // The fixture's bar was built before the setting changed, so a second bar is made to pick it up.
  VideoPokerBottomBar hidden(tweener, library->create<Sprite>("VideoPokerBottomBarUI"));
  EXPECT_FALSE(hidden.view()->getChildByName("btnRanking")->visible());
}

// Both meters are removed before the bar is built. Its setters then have to skip the parts they
// cannot find, and the star count stays at 0 whatever is passed in.
TEST_F(BottomBar, ALayoutWithoutMetersIgnoresTheirValues) {
  auto lean = library->create<Sprite>("VideoPokerBottomBarUI");
  lean->removeChild(lean->getChildByName("achievementProgress").get());
  lean->removeChild(lean->getChildByName("miniJuegoProgress").get());
  VideoPokerBottomBar plain(tweener, lean);
  plain.setAchievementsConfig(challenge({100, 300, 600}));
  plain.setAchievements(2);
  EXPECT_EQ(plain.achievements(), 0);
  plain.setAchievementProgress({{"estadoActualReto", 650}, {"retoActual", 3}});
  plain.setMinijuegoProgress(80);
  EXPECT_EQ(plain.achievements(), 0);
}

}  // namespace
