/*
 * Raises alerts through the HUD's notify call, lets their animations run, and measures the
 * resulting view as well as saving a picture of it. SetUp signs a player in with two stages and
 * brings the HUD up with no daily bonus, so each test's own alert is what it finds at the front of
 * the alert layer's queue. The last test raises no alert: it marks a stage for celebration and
 * enters the lobby again to watch the fireworks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "games/videopokercontainer/model/VideoPokerAlertData.hpp"
#include "games/videopokercontainer/view/hud/HudAlertLayerController.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/hud/lobby/HudLobbyState.hpp"
#include "platform/render/Renderer.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"
#include "visual/games/videopokercontainer/ContainerShots.hpp"

// The HUD's alerts at both reference sizes, saved under visual/container/ for a person to look at: a
// blocker over its backdrop, a passing toast, a server notification and the achievements window with
// its unlock bar.

namespace {

using games::videopokercontainer::view::hud::HudState;
using hudtest::json;

struct Size {
  int width;
  int height;
};

// Every test starts from a fresh HUD over a fresh headless stage. The stage, loop, loader and
// tweener come from the base fixture; the renderer and the HUD built on them belong to this class.
class HudAlerts : public hudtest::HudFixture, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    // A fatal failure inside the helper ends only the helper, so the wrapper is what keeps SetUp
    // from going on without a renderer.
    ASSERT_NO_FATAL_FAILURE(visualtest::openHeadlessScreen(loop, GetParam().width, GetParam().height, stage, renderer));
    loader.answer("assets/machines/stage1.jpg",
                  bytes(std::filesystem::path(VP_APP_DIR) / "assets/machines/stage1.jpg"));
    json unlocked = json::array({hudtest::stageJson(1, 1), hudtest::stageJson(2, 7)});
    // Stage 1 gets three goals because the achievements test opens its window for that stage. They
    // have to be in the JSON before signIn hands it over.
    unlocked[0]["stage"]["retoConfig"] =
        "<reto><objetivo>10</objetivo><objetivo>25</objetivo><objetivo>50</objetivo></reto>";
    signIn(hudtest::userState(12500, 5, 300, 1), unlocked);
    hud = std::make_shared<HudState>(HudState::Services{*controller, *library, loop, tweener, loader});
    stage->addChild(hud);
    run(1200);
    loader.finishAll();
    // Answering with no bonus keeps a daily bonus window from taking the front of the queue, where
    // the tests look for their own alert.
    answer(hudtest::SfsObject().set("_cmd", "getDailyBonus").set("dailyBonus", "null"));
    run(1000);
  }

  void TearDown() override {
    // The renderer goes first, then the HUD, and only then the base fixture, whose stage and
    // services the two were built on.
    renderer.reset();
    hud.reset();
    HudFixture::TearDown();
  }

  static std::string bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Returns the captured frame as well as saving it, so a test can read pixels from the very
  // picture that was stored.
  std::shared_ptr<platform::display::BitmapData> shoot(const std::string& name) {
    auto frame = renderer->capture();
    visualtest::saveContainerShot(*frame, name, GetParam().width, GetParam().height);
    return frame;
  }

  /** How bright the frame is at the stage's centre and at a corner (0 to 765). */
  static int brightness(std::uint32_t argb) {
    // Adds the red, green and blue bytes and ignores alpha: 0xFF204060 gives 32 + 64 + 96 = 192.
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
  }

  std::unique_ptr<platform::render::Renderer> renderer;
  std::shared_ptr<HudState> hud;
};

TEST_P(HudAlerts, ABlockerOverItsBackdrop) {
  // Captured before the alert is raised, as the reference for the darkening. The comparison below
  // is strict, so the corner must not already be black in this frame.
  const auto before = renderer->capture();
  hud->notify("xp-required", std::any(games::videopokercontainer::model::VideoPokerAlertData(
                                 "locked", "Locked casino", "Reach level 7 to play in Reno.")));
  run(1000);
  auto frame = shoot("blocker");
  // The corner is darkened by the backdrop; the window stands in the middle.
  EXPECT_LT(brightness(frame->getPixel32(5, GetParam().height - 5)),
            brightness(before->getPixel32(5, GetParam().height - 5)));
  const auto window = hud->alertLayer()->queue().front()->alertView();
  // The window's own position is expected at the middle of the screen, 480 by 320 on the smaller
  // size, so its origin lies at its centre and not at its top left corner.
  EXPECT_NEAR(window->x(), GetParam().width / 2.0, 1);
  EXPECT_NEAR(window->y(), GetParam().height / 2.0, 1);
}

TEST_P(HudAlerts, AToastAtAQuarterOfTheHeight) {
  hud->notify("xp-level", std::any(std::string("6")));
  // Long enough for the toast to reach its resting height, yet it must still be in the queue
  // afterwards, because its view is read from the front.
  run(1200);
  shoot("toast");
  const auto copy = hud->alertLayer()->queue().front()->alertView();
  // A quarter of the height is 160 on the 640 screen and 192 on the 768 one.
  EXPECT_NEAR(copy->y(), GetParam().height / 4.0, 1);
  const auto bounds = copy->getBounds(nullptr);
  EXPECT_GE(bounds.x, 0);
  EXPECT_LE(bounds.x + bounds.width, GetParam().width);
}

TEST_P(HudAlerts, AServerNotification) {
  // The picture is registered under the address with "en" where the notification carries $1, so it
  // matches once the placeholder has been replaced by the language.
  loader.answer("http://web/shop_en.png",
                bytes(std::filesystem::path(VP_APP_DIR) / "assets/alerts/notifications/shop_en.png"));
  hud->notify("server-notification", std::any(json{{"imageURL", "http://web/shop_$1.png"}, {"type", "shop"}}));
  // The picture is requested as a result of the notification, so the loader can only be finished
  // after notify.
  loader.finishAll();
  run(1000);
  shoot("notification");
  const auto window = hud->alertLayer()->queue().front()->alertView();
  const auto bounds = window->getBounds(nullptr);
  EXPECT_NEAR(bounds.x + bounds.width / 2, GetParam().width / 2.0, 2);
  // Centring alone would not show that the picture arrived, since an empty window can be centred
  // too; the minimum width covers that.
  EXPECT_GT(bounds.width, 500);
}

TEST_P(HudAlerts, TheAchievementsWindowWithItsUnlockBar) {
  auto& model = hudtest::VideoPokerNorvelDataModel::me();
  auto shown = model.stageData()->getStageById(1);
  // The current stage and the progress on its goals are put into the shared model before the alert
  // is raised, so the window is built with them in place. The stage handed to notify is the same
  // object.
  model.setCurrentStageData(shown);
  model.setCurrentAchievementData(json{{"estadoActualReto", 4}, {"retoActual", 0}});
  hud->notify("show-achievement", std::any(shown));
  run(1000);
  shoot("achievements");
  const auto window = hud->alertLayer()->queue().front()->alertView();
  const auto bounds = window->getBounds(nullptr);
  EXPECT_GE(bounds.y, 0);
  EXPECT_LE(bounds.y + bounds.height, GetParam().height);
}

TEST_P(HudAlerts, TheFireworksOverANewStage) {
  // The mark has to be on the stage before the lobby is entered again. The lobby state is then
  // fetched from the holder after the run, when the change of state has finished.
  games::videopokercontainer::model::VideoPokerNorvelDataModel::me().stageData()->getStageById(1)->setCelebrate(true);
  hud->setLobbyState();
  run(2600);  // the cross-fade, the arrow grown, the first rockets bursting
  shoot("fireworks");
  auto lobby = std::dynamic_pointer_cast<games::videopokercontainer::view::hud::lobby::HudLobbyState>(
      hud->holder()->currentState());
  ASSERT_TRUE(lobby);
  ASSERT_TRUE(lobby->fireworks());
  EXPECT_GT(lobby->fireworks()->launched(), 0);
}

INSTANTIATE_TEST_SUITE_P(ReferenceSizes, HudAlerts, ::testing::Values(Size{960, 640}, Size{1024, 768}),
                         [](const auto& info) {
                           // The size alone is unique here and has only letters and digits, as
                           // GoogleTest requires of a name: 960x640.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
