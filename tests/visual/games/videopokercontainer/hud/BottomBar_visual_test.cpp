// The HUD's bottom bar and the lobby's overlay at both reference sizes, saved under visual/container/ for
// a person to look at: the lobby with the top-gainers strip, the menu open above it, the ranking window's
// two pages, and the overlay's buttons for a guest and for a linked player.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/hud/lobby/HudLobbyState.hpp"
#include "games/videopokercontainer/view/ranking/RankingWindowController.hpp"
#include "platform/render/Renderer.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"
#include "visual/games/videopokercontainer/ContainerShots.hpp"

namespace hudtest {
namespace {

using games::videopokercontainer::view::hud::HudState;
using games::videopokercontainer::view::hud::lobby::HudLobbyState;
using games::videopokercontainer::view::ranking::RankingWindowController;
using platform::display::DisplayObject;
using platform::display::Rectangle;

struct Size {
  int width;
  int height;
};

json topGainers() {
  json list = json::array();
  const char* names[] = {"Alejandra Ruiz", "Bruno", "Carla Montenegro", "Invitado", "Dmitri", "Eva"};
  for (int i = 0; i < 6; ++i)
    list.push_back(
        {{"rankPosition", i + 1}, {"rankValue", 48000 - 7000 * i}, {"idUser", i == 3 ? 17 : 0}, {"nombre", names[i]}});
  list[3]["fbRankData"] = {{"idFacebook", ""}, {"fbPicture", ""}, {"nombre", "Invitado"}, {"isFriend", false}};
  return list;
}

class BottomBarLook : public HudFixture, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(visualtest::openHeadlessScreen(loop, GetParam().width, GetParam().height, stage, renderer));
    signIn(userState(25000, 4, 300), json::array({stageJson(1, 1), stageJson(2, 3)}));
    auto user = std::make_shared<games::videopoker::model::entities::UserData>(json{{"id", 17}});
    user->updateUserState(userState(25000, 4, 300));
    VideoPokerNorvelDataModel::me().setUserData(user);
    loader.answer("assets/machines/stage1.jpg", "not a picture");
  }
  void TearDown() override {
    renderer.reset();
    HudFixture::TearDown();
  }
  void shoot(const std::string& name) {
    auto frame = renderer->capture();
    visualtest::saveContainerShot(*frame, name, GetParam().width, GetParam().height);
  }
  bool onScreen(const platform::display::DisplayObject& object) const {
    const auto b = object.getBounds(nullptr);
    return b.x >= 0 && b.y >= 0 && b.x + b.width <= GetParam().width + 0.5 && b.y + b.height <= GetParam().height + 0.5;
  }
  /** A new HUD in the lobby, its top gainers and daily bonus answered. */
  std::shared_ptr<HudState> enterLobby() {
    auto hud = std::make_shared<HudState>(HudState::Services{*controller, *library, loop, tweener, loader});
    stage->addChild(hud);
    run(100);
    answer(SfsObject().set("_cmd", "getGlobalRanking").set("_globalRanking", topGainers().dump()));
    answer(SfsObject().set("_cmd", "getDailyBonus").set("dailyBonus", "null"));
    run(1500);
    return hud;
  }
  std::unique_ptr<platform::render::Renderer> renderer;
};

TEST_P(BottomBarLook, TheLobbyStripTheMenuAndTheRankingWindow) {
  auto hud = enterLobby();
  auto* bar = hud->bottomBar();
  ASSERT_TRUE(bar->ranking());
  EXPECT_TRUE(onScreen(*bar->ranking()));
  shoot("lobby_strip");

  click(*bar->menu()->button());
  run(1000);
  ASSERT_TRUE(bar->menu()->shown());
  EXPECT_TRUE(onScreen(*bar->menu()->holder()));
  EXPECT_GT(bar->getChildIndex(bar->menu()), bar->getChildIndex(bar->ranking())) << "the menu stays above the strip";
  shoot("menu_open");
  click(*bar->menu()->closeButton());

  click(*bar->ranking()->exploreButton());
  run(1500);
  std::shared_ptr<RankingWindowController> window;
  for (const auto& child : hud->children())
    if (auto found = std::dynamic_pointer_cast<RankingWindowController>(child)) window = found;
  ASSERT_TRUE(window);
  EXPECT_TRUE(onScreen(*window));
  shoot("ranking_list");
  click(*window->kindItem(1));
  answer(SfsObject().set("_cmd", "getRanking").set("_ranking", topGainers().dump()));
  run(1000);
  EXPECT_EQ(window->clip()->currentFrame(), 2);
  // The back button stands inside the board's inner frame (drawn 14 px in from its edge), below the rows.
  const auto board = window->clip()->getChildByName("board")->getBounds(nullptr);
  const auto back = window->clip()->getChildByName("btnBack")->getBounds(nullptr);
  const auto row = window->clip()->getChildByName("userRankItem4")->getBounds(nullptr);
  EXPECT_LE(back.bottom(), board.bottom() - 14 * board.height / 620);
  EXPECT_GE(back.y, row.bottom());
  shoot("ranking_page");
}

INSTANTIATE_TEST_SUITE_P(ReferenceSizes, BottomBarLook, ::testing::Values(Size{960, 640}, Size{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

/**
 * Every button the overlay shows stands wholly on screen, clear of the top bar, the bottom bar with its
 * strip, the pan arrows and the stages.
 */
class LobbyOverlayLook : public BottomBarLook {
 protected:
  void SetUp() override {
    BottomBarLook::SetUp();
    // As the Android shell sets them: the design size and the screen as the canvas.
    auto& model = VideoPokerNorvelDataModel::me();
    model.setOriginalSize(Rectangle{0, 0, 960, 640});
    model.setCanvasSize(Rectangle{0, 0, double(GetParam().width), double(GetParam().height)});
  }
  /** Whether the button is on screen and clear of everything else the lobby's screen shows. */
  void expectClear(const DisplayObject& button, HudState& hud, HudLobbyState& lobby) {
    SCOPED_TRACE(button.name());
    const auto box = button.getBounds(nullptr);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.right(), GetParam().width + 0.5);
    EXPECT_LE(box.bottom(), GetParam().height + 0.5);
    const auto clear = [&](const DisplayObject& other, const char* what) {
      EXPECT_TRUE(box.intersection(other.getBounds(nullptr)).isEmpty()) << "over the " << what;
    };
    clear(*hud.topBar()->view(), "top bar");
    clear(*hud.bottomBar()->background(), "bottom bar");
    if (hud.bottomBar()->ranking()) clear(*hud.bottomBar()->ranking(), "top-gainers strip");
    clear(*lobby.world().panButtons().left(), "left arrow");
    clear(*lobby.world().panButtons().right(), "right arrow");
    for (int id = 1; id <= 3; ++id) clear(*lobby.slot(id), "stage");
    if (const auto lock = lobby.lock(3)) clear(*lock, "lock");
  }
};

TEST_P(LobbyOverlayLook, AGuestSeesTheLoginButtonAndALinkedPlayerTheGiftAndInviteButtons) {
  auto hud = enterLobby();
  auto lobby = std::dynamic_pointer_cast<HudLobbyState>(hud->holder()->currentState());
  ASSERT_TRUE(lobby);
  auto& overlay = lobby->overlay();
  // The HUD tutorial's bubble, over the first stage at every entry, leaves the slot icon and the social
  // buttons' row in sight; it is touched away first.
  ASSERT_TRUE(hud->tutorial());
  const auto bubble = hud->tutorial()->getBounds(nullptr);
  EXPECT_TRUE(bubble.intersection(overlay.slotIcon()->getBounds(nullptr)).isEmpty()) << "over the slot icon";
  EXPECT_TRUE(bubble.intersection(overlay.row()->getBounds(nullptr)).isEmpty()) << "over the gift and invite row";
  shoot("lobby_tutorial");
  click(*hud->tutorial());
  run(500);
  EXPECT_TRUE(overlay.connect()->visible());
  EXPECT_FALSE(overlay.sendGifts()->visible());
  expectClear(*overlay.connect(), *hud, *lobby);
  expectClear(*overlay.slotIcon(), *hud, *lobby);
  shoot("lobby_overlay_guest");

  controller->sigFBConnected().dispatch(true);
  EXPECT_FALSE(overlay.connect()->visible());
  EXPECT_TRUE(overlay.sendGifts()->visible());
  EXPECT_TRUE(overlay.invite()->visible());
  expectClear(*overlay.sendGifts(), *hud, *lobby);
  expectClear(*overlay.invite(), *hud, *lobby);
  // The row stands centred on the screen.
  const auto row = overlay.row()->getBounds(nullptr);
  EXPECT_NEAR(row.x + row.width / 2, GetParam().width / 2.0, 1);
  run(100);
  shoot("lobby_overlay_linked");
}

INSTANTIATE_TEST_SUITE_P(ReferenceSizes, LobbyOverlayLook, ::testing::Values(Size{960, 640}, Size{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace hudtest
