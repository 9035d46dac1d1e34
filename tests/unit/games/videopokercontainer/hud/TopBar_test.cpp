// The top bar: counting credits with the floating difference, the free-bonus countdown and its
// segments on the virtual clock, and the experience bar.

#include "games/videopokercontainer/view/hud/topbar/TopBarController.hpp"

#include "platform/assets/Child.hpp"
#include "platform/tween/Tweener.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"

namespace hudtest {
namespace {

using games::videopokercontainer::view::hud::topbar::TopBarBonusController;
using games::videopokercontainer::view::hud::topbar::TopBarController;
using games::videopokercontainer::view::hud::topbar::TopBarExpController;

class TopBarTest : public HudFixture {
 protected:
  std::shared_ptr<TopBarController> bar(const json& state) {
    auto& model = VideoPokerNorvelDataModel::me();
    model.setUserData(std::make_shared<games::videopoker::model::entities::UserData>());
    model.userData()->updateUserState(state);
    auto made = std::make_shared<TopBarController>(*library, loop, tweener);
    made->setX(480);
    stage->addChild(made);
    return made;
  }
  void update(TopBarController& b, const json& change) {
    VideoPokerNorvelDataModel::me().userData()->updateUserState(change);
    b.updateUserState();
  }
  static std::string shown(TopBarController& b) { return b.bonus().text()->text(); }
  int floating(TopBarController& b) const {
    auto credits = platform::assets::child<platform::display::Sprite>(b.view(), "mcCredits");
    return credits->numChildren() - 4;  // field, coin, number and button are drawn
  }
};

TEST_F(TopBarTest, CreditsCountToTheNewBalanceWithTheDifferenceAgainstTheNumberOnScreen) {
  auto b = bar(userState(1000));
  auto& credits = b->credits();
  EXPECT_EQ(credits.shown(), 1000);
  update(*b, {{"fichas", 1000}});  // the same text: nothing floats, nothing counts
  EXPECT_EQ(floating(*b), 0);
  update(*b, {{"fichas", 1500}});
  EXPECT_EQ(floating(*b), 1);
  run(500);
  const int midway = credits.shown();
  EXPECT_GT(midway, 1000);
  EXPECT_LT(midway, 1500);
  update(*b, {{"fichas", 900}});  // while counting: the difference is taken against the screen
  auto credit = platform::assets::child<platform::display::Sprite>(b->view(), "mcCredits");
  auto text = std::dynamic_pointer_cast<platform::display::TextField>(credit->getChildAt(credit->numChildren() - 1));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), std::to_string(900 - midway));
  run(1100);
  EXPECT_EQ(credits.shown(), 900);
  EXPECT_EQ(floating(*b), 0);  // the floating differences are gone after a second
}

TEST_F(TopBarTest, TheCountdownFillsItsSegmentsAndFollowsTheClockNotItsTicks) {
  auto b = bar(userState(1000, 1, 0, 1, 3600));
  auto& bonus = b->bonus();
  struct Case {
    double left;
    int segments;
  };
  for (const Case c : {Case{3600, 0}, Case{2401, 0}, Case{2399, 1}, Case{1201, 1}, Case{1199, 2}, Case{2, 2}}) {
    bonus.initialize(3600, c.left + 1);
    run(1000);
    EXPECT_EQ(bonus.shownSegments(), c.segments) << c.left;
  }
  bonus.initialize(3600, 3661);
  run(1000);
  EXPECT_EQ(shown(*b), "01:01:00");
  // The time left is read off the clock, between ticks too: a late tick cannot make it drift.
  clock.advance(4500);
  EXPECT_EQ(shown(*b), "01:00:56");
  EXPECT_NEAR(bonus.nextBonusSeconds(), 3655.5, 1e-9);
}

TEST_F(TopBarTest, TheBonusFallsDueByItselfAtOnceForZeroAndOnTheServersZero) {
  auto b = bar(userState(1000, 1, 0, 1, 1));
  auto& bonus = b->bonus();
  EXPECT_TRUE(bonus.counting());
  run(1000);
  EXPECT_TRUE(bonus.due());
  EXPECT_FALSE(bonus.counting());
  EXPECT_EQ(shown(*b), "FREE BONUS!");
  EXPECT_EQ(bonus.shownSegments(), 3);
  bonus.initialize(3600, 0);  // due at once, no timer
  EXPECT_TRUE(bonus.due());
  EXPECT_FALSE(bonus.counting());
  // A new count while due: segments idle at once, the time at the next tick.
  update(*b, {{"secondsToNextBonus", 3000}});
  EXPECT_EQ(bonus.shownSegments(), 0);
  EXPECT_EQ(shown(*b), "FREE BONUS!");
  run(1000);
  EXPECT_EQ(shown(*b), "00:49:59");
  // Mended: the server's 0 while counting makes the bonus due now.
  update(*b, {{"secondsToNextBonus", 0}});
  EXPECT_TRUE(bonus.due());
  EXPECT_EQ(shown(*b), "FREE BONUS!");
  // And a 0 while due changes nothing.
  update(*b, {{"secondsToNextBonus", 0}});
  EXPECT_TRUE(bonus.due());
  EXPECT_EQ(bonus.shownSegments(), 3);
  int games = 0;
  b->sigAction.add([&](const std::string& action) { games += action == "bonus-available"; });
  click(*platform::assets::child<platform::display::Sprite>(b->view(), "mcBonus/bonus"));
  EXPECT_EQ(games, 1);
}

// Mended: the window is no clipping mask, so the French due text, wider than it, scrolled over the bonus
// button; it is set smaller instead, and the times that follow are drawn at their own size again.
TEST_F(TopBarTest, TheDueTextStaysInItsWindowInEveryLanguage) {
  for (const char* language : {"en", "es", "pt", "fr", "de"}) {
    SCOPED_TRACE(language);
    ASSERT_NO_FATAL_FAILURE(useLanguage(language));
    auto b = bar(userState(1000, 1, 0, 1, 0));
    auto& bonus = b->bonus();
    ASSERT_TRUE(bonus.due());
    run(2500);
    const auto mask = platform::assets::child<platform::display::DisplayObject>(b->view(), "mcBonus/mcMask");
    const auto window = mask->getBounds(nullptr);
    const auto text = bonus.text()->getBounds(nullptr);
    EXPECT_GE(text.x, window.x) << bonus.text()->text();
    EXPECT_LE(text.right(), window.right()) << bonus.text()->text();
    update(*b, {{"secondsToNextBonus", 3000}});
    run(1000);
    EXPECT_EQ(bonus.text()->getTextFormat().size, bonus.text()->defaultTextFormat().size);
    stage->removeChild(b.get());
  }
}

TEST_F(TopBarTest, TheExperienceBarFillsToTheLevelsFractionAndReportsANewLevel) {
  auto b = bar(userState(1000, 3, 500));
  auto& exp = b->exp();
  run(600);
  EXPECT_DOUBLE_EQ(exp.progress()->scaleX(), 0.5);
  std::vector<int> levels;
  b->sigAlert.add([&](const std::string& type, const std::string& level) {
    if (type == "xp-level") levels.push_back(std::stoi(level));
  });
  update(*b, {{"puntosExperiencia", 500}});  // no change: no signal, bar unchanged
  EXPECT_TRUE(levels.empty());
  // Level up with the new fraction below the old one: full, then empty, then the new fraction.
  update(*b, {{"nivelExperiencia", {{"nivel", 4}, {"puntosDesde", 1000}, {"puntosHasta", 2000}}},
              {"puntosExperiencia", 1200}});
  EXPECT_EQ(levels, (std::vector<int>{4}));
  run(490);
  EXPECT_GT(exp.progress()->scaleX(), 0.99);
  run(560);
  EXPECT_NEAR(exp.progress()->scaleX(), 0.2, 1e-9);
  EXPECT_EQ(exp.points().value(), 1200);
}

// Mended: a level whose range is empty never divides by it; the earlier range stays, and with none
// the bar is full once the points reach the level.
TEST_F(TopBarTest, AnEmptyLevelRangeNeverDivides) {
  auto b = bar(userState(1000, 3, 500));
  update(*b, {{"nivelExperiencia", {{"nivel", 4}, {"puntosDesde", 3000}, {"puntosHasta", 3000}}},
              {"puntosExperiencia", 3000}});
  run(1100);
  EXPECT_DOUBLE_EQ(b->exp().progress()->scaleX(), 1.0);
  stage->removeChildren();
  auto fresh = bar(json{{"fichas", 10}, {"nivelExperiencia", {{"nivel", 1}, {"puntosDesde", 0}, {"puntosHasta", 0}}}});
  run(600);
  EXPECT_DOUBLE_EQ(fresh->exp().progress()->scaleX(), 1.0);
  EXPECT_EQ(fresh->exp().fraction(-1), 0.0);
}

TEST_F(TopBarTest, TheShopAskedForBeforeTheCatalogueIsAnErrorAndOnTheWebPageExternal) {
  auto b = bar(userState(1000));
  std::vector<std::string> alerts;
  int external = 0;
  b->sigAlert.add([&](const std::string& type, const std::string&) { alerts.push_back(type); });
  b->sigExternalShop.add([&](bool) { ++external; });
  click(*platform::assets::child<platform::display::Sprite>(b->view(), "mcCredits"));
  EXPECT_EQ(alerts, (std::vector<std::string>{"error"}));
  framework::config::ConfigData::me().setValue("externalPayments", "1");
  b->onShowShop();
  EXPECT_EQ(external, 1);
  EXPECT_EQ(alerts.size(), 1u);
}

}  // namespace
}  // namespace hudtest
