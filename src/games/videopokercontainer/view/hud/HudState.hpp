#pragma once

#include <any>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/view/AbstractState.hpp"
#include "framework/view/StateManager.hpp"
#include "games/videopokercontainer/controller/IHudController.hpp"
#include "games/videopokercontainer/model/VideoPokerStage.hpp"
#include "games/videopokercontainer/view/hud/topbar/TopBarController.hpp"
#include "platform/assets/AssetLibrary.hpp"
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
 * The bottom bar, the alert queue, the shop windows, the bonus game and the daily-bonus window come
 * with later parts of the program: their actions are routed to `notify`, which shows generic and error
 * texts in an alert window and keeps the rest for those windows.
 *
 * Always made with `std::make_shared`.
 */
class HudState final : public framework::view::AbstractState {
 public:
  static constexpr const char* TUTORIAL_ROOT = "TUTORIAL_HUD_";

  struct Services {
    controller::IHudController& controller;
    const platform::assets::AssetLibrary& library;
    platform::runtime::EventLoop& loop;
    platform::tween::Tweener& tweener;
    platform::net::Loader& loader;
  };

  explicit HudState(Services services);
  ~HudState() override;

  /** The action router of the lobby, the machine and the alert windows. */
  void onAction(const std::string& action, const std::any& value);
  /** Puts a new lobby in the holder. */
  void setLobbyState();
  /** The size of the holder: the stage less the top bar. */
  platform::display::Rectangle getOriginalCanvasSize() const;
  controller::IHudController& conn() { return _services.controller; }
  void close() override;

  /** An alert for the alert layer: its type and data. */
  void notify(const std::string& type, const std::any& data);
  /** Every alert raised so far, oldest first. */
  const std::vector<std::pair<std::string, std::any>>& alerts() const { return _alerts; }

  topbar::TopBarController* topBar() const { return _topBar.get(); }
  framework::view::StateManager* holder() const { return _subStateHolder.get(); }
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
  void place(framework::view::AbstractState& subState) const;
  void help();
  void backToLobby();
  void requestDailyBonus();
  void showAlertWindow(const std::string& type, const std::string& text);
  std::string text(const char* key) const;

  Services _services;
  platform::display::Rectangle _stageCanvas;
  std::shared_ptr<topbar::TopBarController> _topBar;
  std::shared_ptr<framework::view::StateManager> _subStateHolder;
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
