#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "SceneSupport.hpp"
#include "framework/config/ConfigData.hpp"
#include "games/videopoker/model/entities/UserData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/model/VideoPokerStageList.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/hud/lobby/HudLobbyState.hpp"
#include "games/videopokercontainer/view/hud/topbar/TopBarController.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/tween/Tweener.hpp"

namespace bench {

/**
 * The lobby as the signed-in player sees it: the top bar over the lobby's zones, laid out by the HUD's
 * own layout (on a phone the zones scaled to end above the top-gainers strip), from the real asset
 * library and symbols and the English string table, drawn headless at 960 x 640 on the clock it is given. The player is at level 4 with stages 1 to 5 unlocked, standing
 * at the fourth in the second zone.
 */
class LobbyScene {
 public:
  using Lobby = games::videopokercontainer::view::hud::lobby::HudLobbyState;
  using TopBar = games::videopokercontainer::view::hud::topbar::TopBarController;
  using Model = games::videopokercontainer::model::VideoPokerNorvelDataModel;

  explicit LobbyScene(platform::runtime::Clock& clock)
      : loop(clock), tweener(loop), stage(std::make_shared<platform::display::Stage>(loop, 960, 640)) {
    library = prepareScreen("lobby-bench");
    framework::config::ConfigData::me().setValue("platform", "android");
    signIn();

    topBar = std::make_shared<TopBar>(*library, loop, tweener);
    const double width = stage->stageWidth();
    topBar->setScale(width / topBar->view()->width());
    topBar->setPosition(width / 2, 0);
    stage->addChild(topBar);
    buildLobby();
    topBar->initialize();
    auto made = platform::render::Renderer::create(*stage, {.headless = true});
    if (!made.ok()) throw std::runtime_error(made.error().message);
    renderer = std::move(*made);
  }
  /** A new lobby in place of the one shown, as the HUD builds it; with `celebrate`, the fourth stage just unlocked. */
  void buildLobby(bool celebrate = false) {
    if (lobby) stage->removeChild(lobby.get());
    Model::me().stageData()->getStageById(4)->setCelebrate(celebrate);
    using games::videopokercontainer::view::hud::HudState;
    const auto layout = HudState::lobbyLayout(stage->stageWidth(), stage->stageHeight(), topBar->boundsHeight());
    lobby = std::make_shared<Lobby>(layout.bounds, *library, loop, tweener, nullptr, layout.worldFloor);
    lobby->setPosition(layout.x, topBar->y() + topBar->boundsHeight());
    stage->addChildAt(lobby, 0);
  }

  ~LobbyScene() {
    renderer.reset();
    stage->removeChildren();
    lobby.reset();
    topBar.reset();
    Model::me().setStageData(nullptr);
    Model::me().setUserData(nullptr);
    platform::store::LocalStore::closeAll();
    platform::store::DataFolder::reset();
  }

  platform::runtime::EventLoop loop;
  platform::tween::Tweener tweener;
  std::shared_ptr<platform::display::Stage> stage;
  std::shared_ptr<platform::assets::AssetLibrary> library;
  std::shared_ptr<TopBar> topBar;
  std::shared_ptr<Lobby> lobby;
  std::unique_ptr<platform::render::Renderer> renderer;

 private:
  static void signIn() {
    using nlohmann::json;
    auto& model = Model::me();
    model.setUserData(std::make_shared<games::videopoker::model::entities::UserData>());
    model.userData()->updateUserState(
        json{{"fichas", 125000},
             {"tutorial", false},
             {"nivelExperiencia", {{"nivel", 4}, {"puntosDesde", 0}, {"puntosHasta", 1000}}},
             {"puntosExperiencia", 420},
             {"currentStage", 4},
             {"bonusTime", 3600},
             {"secondsToNextBonus", 1800}});
    json unlocked = json::array();
    for (int id = 1; id <= 5; ++id)
      unlocked.push_back(json{{"stage",
                               {{"idStage", id},
                                {"nombre", "Stage " + std::to_string(id)},
                                {"extensionName", "VIDEO_POKER_" + std::to_string(id)},
                                {"idSfs", id + 1},
                                {"fase", {{"idFase", (id + 2) / 3}, {"nombre", "Zone"}}},
                                {"nivelDesbloqueo", {{"nivel", id}, {"puntosDesde", 0}, {"puntosHasta", 100}}},
                                {"tipoReto", 1},
                                {"retoConfig", "<reto/>"},
                                {"idPack2UnlockNextStage", 100 + id}}},
                              {"fechaUltimoAcceso", 0},
                              {"razonDesbloqueo", 1}});
    model.setStageData(std::make_shared<games::videopokercontainer::model::VideoPokerStageList>(unlocked));
  }
};

}  // namespace bench
