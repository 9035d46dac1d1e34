/*
 * Opens the slot bonus game through the HUD, plays one free spin against prepared server answers,
 * and checks position, clipping and displayed numbers around the saved pictures. SetUp fixes the
 * order the test relies on: platform and headless screen, signed-in model with bonus data, HUD,
 * answered daily bonus, then the action that opens the window. The fixture keeps the renderer, the
 * HUD and the slot controller, which its helpers share. The one test walks from standing reels
 * through the spin to the win, each step building on the one before.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/config/ConfigData.hpp"
#include "games/videopokercontainer/bonus/VideoPokerNorvelBonus.hpp"
#include "games/videopokercontainer/bonus/slot/VideoPokerBonusSlotController.hpp"
#include "games/videopokercontainer/view/commands/ShowAlertCommand.hpp"
#include "games/videopokercontainer/view/hud/HudAlertLayerController.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "platform/render/Renderer.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"
#include "visual/games/videopokercontainer/ContainerShots.hpp"

// The bonus slot opened from the HUD at both reference sizes, on a phone, the iPad and the web (where the
// prize table stays nine text rows), saved under visual/container/ for a person to look at: waiting,
// turning and on a win.

namespace {

using games::videopokercontainer::bonus::VideoPokerNorvelBonus;
using games::videopokercontainer::bonus::slot::VideoPokerBonusSlotController;
using games::videopokercontainer::view::hud::HudState;
using hudtest::json;

struct Size {
  int width;
  int height;
  const char* platform;
};

// Builds one entry per reel with the wanted figure m in the middle and its neighbours, wrapping
// within 0 to 6, above and below. For m = 0 the visible figures are 6, 0, 1; adding 6 instead of
// subtracting 1 keeps the remainder from going negative. The spin times follow the entries already
// in the list: 1.0, 1.5 and 2.0.
json reelStates(int a, int b, int c) {
  json states = json::array();
  for (int m : {a, b, c})
    states.push_back({{"figurasVisibles", {(m + 6) % 7, m, (m + 1) % 7}}, {"spinTime", 1.0 + 0.5 * states.size()}});
  return states;
}

class BonusSlotScreens : public hudtest::HudFixture, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    // The platform goes into the shared configuration before the HUD and the bonus window are
    // built, so that both are created under the platform of this parameter.
    framework::config::ConfigData::me().setValue("platform", GetParam().platform);
    // The helper's own fatal assertions return only from the helper, so this wrapper is needed to
    // stop SetUp before it uses a renderer that was not made.
    ASSERT_NO_FATAL_FAILURE(visualtest::openHeadlessScreen(loop, GetParam().width, GetParam().height, stage, renderer));
    loader.answer("assets/machines/stage1.jpg",
                  bytes(std::filesystem::path(VP_APP_DIR) / "assets/machines/stage1.jpg"));
    auto state = hudtest::userState(12500, 5, 300, 1);
    state["freeBonusGames"] = 1;
    signIn(state, json::array({hudtest::stageJson(1, 1)}));
    // The nine rows of tablaPremios are counted from 0 by the win further down, so their order
    // matters. The starting result has no prizes and shows figures 0, 4 and 5, three different
    // ones, in the middle.
    hudtest::VideoPokerNorvelDataModel::me().setBonusData(
        std::make_shared<games::videopokercontainer::model::VideoPokerBonusData>(
            json{{"type", "BonusTimeGame_Slot"},
                 {"data",
                  {{"coste", {100, 200, 500, 1000, 2000}},
                   {"tablaPremios",
                    {"7 7 7  x500", "BAR BAR BAR  x100", "BELL BELL BELL  x50", "CHERRY x3  x25", "LEMON x3  x15",
                     "ORANGE x3  x10", "PLUM x3  x5", "CHERRY x2  x2", "CHERRY x1  x1"}}}},
                 {"result",
                  {{"parameters", {{"apuesta", 0}, {"lineasApostadas", 1}}},
                   {"data", {{"estadoRodillos", reelStates(0, 4, 5)}, {"premios", nullptr}}}}}}));
    hud = std::make_shared<HudState>(HudState::Services{*controller, *library, loop, tweener, loader});
    stage->addChild(hud);
    run(1200);
    loader.finishAll();
    // No daily bonus is granted, because the front of the alert queue is taken below as the slot's
    // window and a daily bonus window must not be standing there.
    answer(hudtest::SfsObject().set("_cmd", "getDailyBonus").set("dailyBonus", "null"));
    run(1000);
    hud->onAction("bonus-game", std::any());
    run(1500);
    const auto window =
        std::dynamic_pointer_cast<VideoPokerNorvelBonus>(hud->alertLayer()->queue().front()->alertView());
    ASSERT_TRUE(window);
    slot = std::dynamic_pointer_cast<VideoPokerBonusSlotController>(window->game());
    ASSERT_TRUE(slot);
  }

  // The renderer was created on the stage and the HUD was given the fixture's loop, tweener and
  // loader, so both are released before the base class takes its own things down.
  void TearDown() override {
    slot.reset();
    renderer.reset();
    hud.reset();
    HudFixture::TearDown();
  }

  // Reads in binary mode so that picture data arrives unchanged. A file that cannot be opened
  // gives an empty string, not a failure at this point.
  static std::string bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void shoot(const std::string& name) {
    auto frame = renderer->capture();
    const std::string platform = GetParam().platform;
    // Three of the parameters share 1024x768, so the platform must be part of the file name or
    // their pictures would overwrite each other. Android has no prefix: "idle" becomes
    // bonus_slot_idle_960x640.png there and bonus_slot_web_idle_1024x768.png on the web.
    visualtest::saveContainerShot(*frame, "bonus_slot_" + (platform == "android" ? "" : platform + "_") + name,
                                  GetParam().width, GetParam().height);
  }

  void expectOnScreen() {
    // The bounds are taken in the stage's coordinates, and one pixel of overhang is tolerated on
    // each side for rounding.
    const auto bounds = slot->view()->getBounds(stage.get());
    EXPECT_GE(bounds.x, -1);
    EXPECT_GE(bounds.y, -1);
    EXPECT_LE(bounds.x + bounds.width, GetParam().width + 1);
    EXPECT_LE(bounds.y + bounds.height, GetParam().height + 1);
  }

  /**
   * The reels draw nothing outside their window (the frame its highlight outlines): the screen is the
   * same there with the reels hidden.
   */
  void expectReelsInsideTheirWindow(const char* moment) {
    const auto cabinet = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(slot->view());
    const auto window = cabinet->getChildByName("rodillosHighlight")->getBounds(stage.get());
    const auto withReels = renderer->capture();
    // Both captures are taken without running the loop in between, so the reels' visibility is
    // what differs between them. The reels must be shown again afterwards, since later pictures
    // and checks use the same slot.
    slot->rollers().setVisible(false);
    const auto withoutReels = renderer->capture();
    slot->rollers().setVisible(true);
    int outside = 0;
    for (int y = 0; y < withReels->height(); ++y)
      for (int x = 0; x < withReels->width(); ++x) {
        // The window is widened by one pixel on every side for soft edges. With x = 100 and width
        // = 300, columns 99 to 401 are left out of the comparison.
        const bool inWindow = x >= window.x - 1 && x <= window.x + window.width + 1 && y >= window.y - 1 &&
                              y <= window.y + window.height + 1;
        // Differences are counted and judged once at the end, so a badly clipped reel gives one
        // failure with a total and not one for each pixel.
        if (!inWindow && withReels->getPixel32(x, y) != withoutReels->getPixel32(x, y)) ++outside;
      }
    EXPECT_EQ(outside, 0) << "pixels of the reels outside their window, " << moment;
  }

  std::unique_ptr<platform::render::Renderer> renderer;
  std::shared_ptr<HudState> hud;
  std::shared_ptr<VideoPokerBonusSlotController> slot;
};

TEST_P(BonusSlotScreens, IdleSpinningAndOnAWin) {
  shoot("idle");
  expectOnScreen();
  expectReelsInsideTheirWindow("standing");
  // The spin is started and watched before the server's answer is given, so the strips are turning
  // without a known result during the next checks.
  slot->doSpin();
  run(400);
  shoot("spinning");
  // Every frame of the turning strips, each row started on its own.
  for (int frame = 0; frame < 4; ++frame) {
    expectReelsInsideTheirWindow("turning");
    run(40);
  }
  // The server's state after the spin that used the one free spin.
  auto won = hudtest::userState(17500, 5, 300, 1);
  won["freeBonusGames"] = 0;
  answer(hudtest::SfsObject()
             .set("_cmd", "playBonusGame")
             .set("userStateData", won.dump())
             .set("bonusGameResult", json{{"parameters", {{"apuesta", 0}, {"lineasApostadas", 1}}},
                                          {"data",
                                           {{"estadoRodillos", reelStates(2, 2, 2)},
                                            {"premios", json::array({{{"idCombi", 2}, {"premio", 5000}}})}}}}
                                         .dump()));
  // Leaves time for the reels to stop and the win to be shown before the picture and the final
  // values are taken.
  run(3000);
  shoot("win");
  // The numbers agree with the prepared data: row 2, counted from 0, is the x50 row, the first
  // coste is 100, and 100 x 50 is the prize of 5000. Added to the 12500 credits of SetUp, that
  // makes 17500.
  EXPECT_EQ(slot->markedRow(), 2);
  EXPECT_EQ(slot->creditsDisplay().value(), 17500);
  EXPECT_EQ(slot->freeSpinsDisplay().value(), 0) << "as the server's state counts them";
}

INSTANTIATE_TEST_SUITE_P(ReferenceSizes, BonusSlotScreens,
                         ::testing::Values(Size{960, 640, "android"}, Size{1024, 768, "android"},
                                           Size{1024, 768, "ipad"}, Size{1024, 768, "web"}),
                         [](const auto& info) {
                           // GoogleTest needs a unique name of letters, digits and underscores for
                           // each parameter. The size alone would repeat, so the platform leads,
                           // as in web_1024x768.
                           return std::string(info.param.platform) + "_" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
