// The lobby, a casino and the chip shop as each platform shows them, at its own screen size, saved under
// visual/container/ for a person to look at: the lobby's zone with its stage plates ends above the
// top-gainers strip, a casino's stage background leaves no part of the screen under the top bar bare,
// and the chip shop stands centred with its packs inside its window.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/settings/VideoPokerNorvelSmartPhoneSettings.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/hud/lobby/HudLobbyState.hpp"
#include "games/videopokercontainer/view/hud/machine/HudMachineSubState.hpp"
#include "games/videopokercontainer/view/shop/ShopController.hpp"
#include "platform/assets/Child.hpp"
#include "platform/render/Renderer.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"
#include "visual/games/videopokercontainer/ContainerShots.hpp"

namespace hudtest {
namespace {

using games::videopokercontainer::view::hud::HudState;
using games::videopokercontainer::view::hud::lobby::HudLobbyState;
using games::videopokercontainer::view::hud::machine::HudMachineSubState;
using platform::display::Rectangle;

/** A platform at its screen size, with the design size its shell sets. */
struct Screen {
  const char* platform;
  int width, height;
  int designWidth, designHeight;
};

std::string nameOf(const Screen& screen) {
  return std::string(screen.platform) + "_" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

class LobbyAndCasinoLook : public HudFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    const auto& screen = GetParam();
    framework::config::ConfigData::me().setValue("platform", screen.platform);
    // As the mobile shells do, the iPad's among them.
    if (std::string(screen.platform) != "web")
      games::videopokercontainer::settings::VideoPokerNorvelSmartPhoneSettings::run();
    auto& model = VideoPokerNorvelDataModel::me();
    model.setOriginalSize(Rectangle{0, 0, double(screen.designWidth), double(screen.designHeight)});
    model.setCanvasSize(Rectangle{0, 0, double(screen.width), double(screen.height)});
    ASSERT_NO_FATAL_FAILURE(visualtest::openHeadlessScreen(loop, screen.width, screen.height, stage, renderer));
    json unlocked = json::array();
    for (int id = 1; id <= 4; ++id) unlocked.push_back(stageJson(id, id == 3 ? 9 : 1));
    signIn(userState(25000, 4, 300), unlocked);
    std::ifstream in(std::filesystem::path(VP_APP_DIR) / "assets/machines/stage1.jpg", std::ios::binary);
    loader.answer(HudMachineSubState::backgroundPath(1), std::string(std::istreambuf_iterator<char>(in), {}));
  }
  void TearDown() override {
    renderer.reset();
    HudFixture::TearDown();
  }
  void shoot(const std::string& name) {
    auto frame = renderer->capture();
    visualtest::saveContainerShot(*frame, name + "_" + GetParam().platform, GetParam().width, GetParam().height);
  }
  /** A new HUD in the lobby, its top gainers and daily bonus answered, its tutorial touched away. */
  std::shared_ptr<HudState> enterLobby() {
    auto hud = std::make_shared<HudState>(HudState::Services{*controller, *library, loop, tweener, loader});
    stage->addChild(hud);
    run(100);
    json gainers = json::array({{{"rankPosition", 1}, {"rankValue", 4200}, {"idUser", 3}, {"nombre", "Bruno"}}});
    answer(SfsObject().set("_cmd", "getGlobalRanking").set("_globalRanking", gainers.dump()));
    answer(SfsObject().set("_cmd", "getDailyBonus").set("dailyBonus", "null"));
    run(1500);
    if (hud->tutorial()) click(*hud->tutorial());
    run(500);
    return hud;
  }
  /** The chip shop opened from the top bar, and where its window stands on the screen. */
  std::pair<std::shared_ptr<games::videopokercontainer::view::shop::ShopController>, Rectangle> openShop(HudState& hud) {
    hud.topBar()->onShowShop();
    run(1000);
    const auto& shop = hud.topBar()->shopWindow();
    if (!shop) return {};
    return {shop, platform::assets::child<platform::display::DisplayObject>(shop->view(), "panel")->getBounds(nullptr)};
  }
  std::unique_ptr<platform::render::Renderer> renderer;
};

// Mended: on a 960 x 640 phone the strip covered the bottom of the stage plates and of the zone's frame.
TEST_P(LobbyAndCasinoLook, TheLobbysZoneAndItsStagesEndAboveTheTopGainersStrip) {
  auto hud = enterLobby();
  auto lobby = std::dynamic_pointer_cast<HudLobbyState>(hud->holder()->currentState());
  ASSERT_TRUE(lobby);
  ASSERT_TRUE(hud->bottomBar()->ranking());
  const double stripTop = hud->bottomBar()->ranking()->getBounds(nullptr).y;
  for (int zone = 1; zone <= HudLobbyState::ZONES; ++zone) {
    SCOPED_TRACE("zone " + std::to_string(zone));
    if (zone > 1) {
      click(*lobby->world().panButtons().right());
      run(600);
    }
    ASSERT_EQ(lobby->world().currentZone(), zone);
    const auto frame = lobby->zones()[zone]->getBounds(nullptr);
    EXPECT_LE(frame.bottom(), stripTop + 0.5) << "the zone's frame under the strip";
    EXPECT_GE(frame.x, -0.5);
    EXPECT_LE(frame.right(), GetParam().width + 0.5);
    for (int id = 3 * zone - 2; id <= std::min(3 * zone, HudLobbyState::STAGES); ++id) {
      SCOPED_TRACE("stage " + std::to_string(id));
      const auto box = lobby->slot(id)->getBounds(nullptr);
      EXPECT_LE(box.bottom(), stripTop) << "a stage plate under the strip";
      EXPECT_GE(box.y, hud->topBar()->getBounds(nullptr).bottom() - 0.5) << "a stage plate under the top bar";
    }
  }
  // What fitted already keeps nearly its size: 1024 x 768 is scaled only for the room of the arrows.
  if (GetParam().height >= 768) {
    EXPECT_GT(lobby->world().zoneScale(), 0.9);
  }
  click(*lobby->world().panButtons().left());
  run(600);
  click(*lobby->world().panButtons().left());
  run(600);
  shoot("lobby_zone");
}

// Mended: at 960 x 640 the slot icon and the login button stood over the zone frame's top corners, at
// 1024 x 768 the icon's caption over its top-left corner; linked, the gift and invite row over its sign.
TEST_P(LobbyAndCasinoLook, TheZoneInViewKeepsClearOfTheButtonsOverTheLobby) {
  auto hud = enterLobby();
  auto lobby = std::dynamic_pointer_cast<HudLobbyState>(hud->holder()->currentState());
  ASSERT_TRUE(lobby);
  auto& overlay = lobby->overlay();
  for (int zone = 1; zone <= HudLobbyState::ZONES; ++zone) {
    SCOPED_TRACE("zone " + std::to_string(zone));
    if (zone > 1) {
      click(*lobby->world().panButtons().right());
      run(600);
    }
    const auto frame = lobby->zones()[zone]->getBounds(nullptr);
    for (const auto* button : {overlay.slotIcon().get(), overlay.connect().get(), overlay.sendGifts().get(),
                               overlay.invite().get()}) {
      SCOPED_TRACE(button->name());
      const auto box = button->getBounds(nullptr);
      EXPECT_TRUE(frame.intersection(box).isEmpty()) << "over the zone at " << box.x << "," << box.y;
    }
  }
  shoot("lobby_corners");
}

// Mended: the slot icon's call to play ran past its banner in Spanish and German.
TEST_P(LobbyAndCasinoLook, TheSlotIconsCaptionFitsItsBannerInEveryLanguage) {
  auto hud = enterLobby();
  auto lobby = std::dynamic_pointer_cast<HudLobbyState>(hud->holder()->currentState());
  ASSERT_TRUE(lobby);
  const auto& icon = lobby->overlay().slotIcon();
  for (const char* language : {"es", "en", "pt", "fr", "de"}) {
    SCOPED_TRACE(language);
    icon->gotoAndStop(language);
    const auto caption = platform::assets::child<platform::display::TextField>(icon, "caption");
    EXPECT_LE(caption->textWidth(), caption->width() - 4) << caption->text();
  }
}

// Mended: the stage background left the screen's lower corners bare, and at 960 x 640 also its sides.
TEST_P(LobbyAndCasinoLook, ACasinosBackgroundCoversTheScreenUnderTheTopBar) {
  auto hud = enterLobby();
  hud->onAction("play", std::any(VideoPokerNorvelDataModel::me().stageData()->getStageById(1)));
  run(100);
  loader.finishAll();
  run(1500);
  auto machine = std::dynamic_pointer_cast<HudMachineSubState>(hud->holder()->currentState());
  ASSERT_TRUE(machine);
  ASSERT_TRUE(machine->background());
  ASSERT_TRUE(controller->machine);
  // The machine's view shows its background under everything else, as the real machine does.
  controller->machine->addChildAt(machine->background(), 0);
  controller->machine->ready.dispatch();
  run(100);
  const auto picture = machine->background()->getBounds(nullptr);
  const double top = hud->topBar()->getBounds(nullptr).bottom();
  EXPECT_LE(picture.x, 0);
  EXPECT_LE(picture.y, top);
  EXPECT_GE(picture.right(), GetParam().width);
  EXPECT_GE(picture.bottom(), GetParam().height);
  // Scaled no more than covering takes: one side meets the screen's edges.
  EXPECT_TRUE(picture.width <= GetParam().width + 6 || picture.height <= GetParam().height - top + 6)
      << picture.width << " x " << picture.height;
  shoot("casino");
}

// Mended: on the iPad the packs were laid out for the phones' window over the other one, and on the
// phones the terms line's wide box pushed the window left of the screen's middle.
TEST_P(LobbyAndCasinoLook, TheChipShopStandsCentredWithItsPacksInsideItsWindow) {
  using games::videopoker::model::serverdata::ShopData;
  std::string packs;
  for (int id = 1; id <= 6; ++id)
    packs += "<item id=\"" + std::to_string(id) + "\" type=\"1\" nameId=\"p\"><quantity>" + std::to_string(id * 1000) +
             "</quantity><prize_tag>" + std::to_string(id) + ",99 €</prize_tag><sale>10</sale></item>";
  ASSERT_TRUE(ShopData::parse("<shop><packs>" + packs + "</packs><offers/></shop>"));
  auto hud = enterLobby();
  const auto [shop, window] = openShop(*hud);
  ASSERT_TRUE(shop);
  EXPECT_NEAR(window.x + window.width / 2, GetParam().width / 2.0, 6) << "centred";
  EXPECT_GE(window.x, 0);
  EXPECT_LE(window.right(), GetParam().width);
  ASSERT_EQ(shop->renderers().size(), 6u);
  for (const auto& pack : shop->renderers()) {
    const auto box = pack->clip()->getBounds(nullptr);
    EXPECT_TRUE(window.intersection(box) == box) << "pack " << pack->id() << " outside the window";
  }
  shoot("chip_shop");
}

// Mended: off the web the terms line, which stands at x 130 of the window, ran past the window's right
// edge in French and Spanish (and pushed the window, centred on what it holds, off the screen's middle).
TEST_P(LobbyAndCasinoLook, TheChipShopsTermsLineStaysInsideItsWindowInEveryLanguage) {
  using games::videopoker::model::serverdata::ShopData;
  ASSERT_TRUE(ShopData::parse("<shop><packs><item id=\"1\" type=\"1\" nameId=\"p\"><quantity>1000</quantity>"
                              "<prize_tag>0,99 €</prize_tag></item></packs><offers/></shop>"));
  for (const char* language : {"en", "es", "pt", "fr", "de"}) {
    SCOPED_TRACE(language);
    ASSERT_NO_FATAL_FAILURE(useLanguage(language));
    auto hud = enterLobby();
    const auto [shop, window] = openShop(*hud);
    ASSERT_TRUE(shop);
    const auto terms = platform::assets::child<platform::display::TextField>(shop->view(), "txtTerms");
    const auto line = terms->getBounds(nullptr);
    EXPECT_LE(line.right(), window.right()) << terms->text();
    EXPECT_LE(line.bottom(), window.bottom()) << terms->text();
    EXPECT_LE(terms->textWidth(), terms->width()) << terms->text();
    EXPECT_NEAR(window.x + window.width / 2, GetParam().width / 2.0, 6) << "centred";
    if (std::string(language) == "fr") shoot("chip_shop_fr");
    stage->removeChild(hud.get());
  }
}

INSTANTIATE_TEST_SUITE_P(Platforms, LobbyAndCasinoLook,
                         ::testing::Values(Screen{"android", 960, 640, 960, 640}, Screen{"ios", 960, 640, 960, 640},
                                           Screen{"ipad", 1024, 768, 960, 640}, Screen{"web", 1024, 768, 1024, 768}),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
}  // namespace hudtest
