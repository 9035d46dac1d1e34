#pragma once

#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/view/AbstractState.hpp"
#include "framework/view/StateManager.hpp"
#include "games/videopokercontainer/controller/IHudController.hpp"
#include "games/videopokercontainer/model/VideoPokerStage.hpp"
#include "games/videopokercontainer/view/commands/AlertServices.hpp"
#include "games/videopokercontainer/view/commands/IAlertHost.hpp"
#include "games/videopokercontainer/view/hud/HudAlertLayerController.hpp"
#include "games/videopokercontainer/view/hud/HudTutorial.hpp"
#include "games/videopokercontainer/view/hud/bottombar/BottomBarController.hpp"
#include "games/videopokercontainer/view/hud/topbar/TopBarController.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/browser/Browser.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/net/Loader.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace games::videopokercontainer::view::hud {

/**
 * The screen of "map-view": the top bar over a holder that shows the lobby or one stage's machine. It
 * routes what the bar, the lobby, the machine and the server's pushes ask for: zone requests, calls
 * to the controller, alerts, and the switches between lobby and machine. A new HUD is built at every
 * login; `close` takes its listeners off the controller and the proxy, so only the HUD on screen reacts.
 *
 * A request whose answer the HUD waits for (the lobby after a machine, the time bonus) is not sent
 * again while the first is pending: repeated clicks start nothing more.
 *
 * The HUD tutorial shows at every entry, over the lobby, until the player touches it or chooses a
 * stage; either completes it, and it stays gone for the life of this HUD.
 *
 * Every alert goes through the alert layer's queue (`notify`), whose commands show their windows and
 * toasts on the HUD itself, above everything else. A server notification is shown once: the layer
 * takes it out of the data model's pending list as it queues it.
 *
 * Always made with `std::make_shared`.
 */
class HudState final : public framework::view::AbstractState, public commands::IAlertHost {
 public:
  static constexpr const char* TUTORIAL_ROOT = HudTutorial::TEXT_ROOT;
  /** Where the HUD tutorial stands. */
  static constexpr double TUTORIAL_X = 80, TUTORIAL_Y = 90;
  /** The lobby's zones end this far above the top-gainers strip's origin. */
  static constexpr double STRIP_CLEARANCE = 5;
  /** The message of a click on a stage the server has not opened yet. */
  static constexpr const char* CASINO_LOCKED_KEY = "IDS_CASINO_LOCKED";

  struct Services {
    controller::IHudController& controller;
    const platform::assets::AssetLibrary& library;
    platform::runtime::EventLoop& loop;
    platform::tween::Tweener& tweener;
    platform::net::Loader& loader;
    /** The hosting page's functions; empty where no page can be called. */
    commands::PageCall pageCall = {};
    /** The device's browser (store pages, the message of the day's link, the shop's terms); none: nothing opens. */
    platform::browser::Browser* browser = nullptr;
    /** The device's message box and the chance of the rating poll; without them the poll asks nothing. */
    platform::native::NativeAlert* nativeAlert = nullptr;
    platform::random::RandomSource* random = nullptr;
    /** The application's store page by platform, for the rating poll. */
    std::map<std::string, std::string> storePages = {};
  };

  explicit HudState(Services services);
  ~HudState() override;

  /** The action router of the lobby, the machine and the alert windows. */
  void onAction(const std::string& action, const std::any& value) override;
  /** Where the HUD shows its lobby on a screen `width` x `height` under a top bar `topBarHeight` tall. */
  struct LobbyLayout {
    /** What the lobby shows, in its own coordinates. */
    platform::display::Rectangle bounds;
    /** The y, in the lobby, above which its zones end: the top-gainers strip starts there. */
    double worldFloor = 0;
    /** The lobby's x in the holder: its design area centred on the screen. */
    double x = 0;
  };
  static LobbyLayout lobbyLayout(double width, double height, double topBarHeight);
  /** Puts a new lobby in the holder. */
  void setLobbyState();
  /** The size of the holder: the stage less the top bar. */
  platform::display::Rectangle getOriginalCanvasSize() const;
  controller::IHudController& conn() override { return _services.controller; }
  framework::view::AbstractState& alertParent() override { return *this; }
  /** The stage the HUD covers. */
  platform::display::Rectangle alertArea() const override { return _stageCanvas; }
  void close() override;

  /** An alert for the alert layer: its type and data. Alerts raised before entry wait for the layer. */
  void notify(const std::string& type, const std::any& data);
  /** Every alert raised so far, oldest first. */
  const std::vector<std::pair<std::string, std::any>>& alerts() const { return _alerts; }

  topbar::TopBarController* topBar() const { return _topBar.get(); }
  bottombar::BottomBarController* bottomBar() const { return _bottomBar.get(); }
  HudAlertLayerController* alertLayer() const { return _alertLayer.get(); }
  framework::view::StateManager* holder() const { return _subStateHolder.get(); }
  /** The HUD tutorial while it shows; none once completed. */
  const std::shared_ptr<videopoker::view::tutorial::VideoPokerTutorial>& tutorial() const { return _tutorial; }
  /** The id of the sub-state in the holder ("" before the first). */
  std::string currentSubState() const;

 private:
  void onAddedToStage(platform::display::Event& event);
  void layout(const std::string& stateId);
  void setMachineState(const std::shared_ptr<model::VideoPokerStage>& stage);
  void onTopBarAction(const std::string& action);
  void onBottomBarAction(const std::string& code);
  void onGamePlayAlert(const std::string& type, const std::any& data);
  void buy(int item);
  void shopLock(bool open);
  void onCoverClick(platform::display::Event& event);
  void onSocialState(bool linked);
  void onControllerShop();
  void onUserDataUpdated(const model::serverconn::UserDataUpdate& update);
  void onNotification(const nlohmann::json& notification);
  void fit(framework::view::AbstractState& machine) const;
  void help();
  void backToLobby();
  void requestDailyBonus();
  void showTutorial();
  std::string text(const char* key) const;

  Services _services;
  commands::AlertServices _alertServices;
  platform::display::Rectangle _stageCanvas;
  std::shared_ptr<topbar::TopBarController> _topBar;
  std::shared_ptr<bottombar::BottomBarController> _bottomBar;
  std::shared_ptr<framework::view::StateManager> _subStateHolder;
  std::shared_ptr<HudAlertLayerController> _alertLayer;
  std::shared_ptr<videopoker::view::tutorial::VideoPokerTutorial> _tutorial;
  /** Alerts raised before the layer exists, for it to show once it does. */
  std::vector<std::pair<std::string, std::any>> _early;
  std::vector<std::pair<std::string, std::any>> _alerts;
  bool _entered = false;
  bool _closed = false;
  /** Requests whose answers are awaited; one at a time each. */
  controller::IHudController::Proxy::WaitId _lobbyWait = 0, _timeBonusWait = 0, _dailyBonusWait = 0;
  /** On the controller: social state, shop, buy; on the proxy: user data, notifications. */
  std::array<platform::signals::ListenerId, 5> _listeners{};
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopokercontainer::view::hud
