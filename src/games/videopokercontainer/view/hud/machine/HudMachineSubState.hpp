#pragma once

#include <memory>
#include <string>

#include "framework/view/AbstractState.hpp"
#include "games/videopokercontainer/controller/IHudController.hpp"
#include "games/videopokercontainer/model/VideoPokerStage.hpp"
#include "games/videopokercontainer/view/windows/WindowAnalytics.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/net/Loader.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace games::videopokercontainer::view::hud::machine {

/**
 * The HUD's sub-state for one stage: it moves the session from the lobby room to the stage's room,
 * loads the stage's background, embeds the machine over it on the shared session and shows the
 * back-to-lobby button; closing it moves the session back to the lobby room and disposes of the machine.
 *
 * Only the "joinRoom" answer counts as the join answer. A join the server refuses, a background that
 * does not load and a proxy error while joining raise `sigError` and take the player back to the lobby
 * with a message (a generic alert, then `sigExit("3")`), never into an empty screen. A closed sub-state
 * leaves no listener on the proxy.
 *
 * Always made with `std::make_shared`.
 */
class HudMachineSubState final : public framework::view::AbstractState {
 public:
  static constexpr const char* STATE_ID = "HudMachineSubState";
  static constexpr const char* BACK_BUTTON = "SubstateBackToLobby";
  static constexpr platform::assets::ScreenSpec BACK_SCREEN{"HudMachineSubState.Back", BACK_BUTTON, {}};
  /**
   * What the player uses, in the sub-state's space: the machine's middle 960 x 640 (its drawing covers
   * 1024 x 768 from the origin) under the row of the back-to-lobby button. The HUD fits this box into
   * the area under the top bar.
   */
  static constexpr double SHOWN_X = 32, SHOWN_Y = 0, SHOWN_WIDTH = 960, SHOWN_HEIGHT = 704;
  static constexpr const char* FAILED_KEY = "IDS_STAGE_NOT_LOADED";
  static constexpr const char* TUTORIAL_MJ_ROOT = "IDS_TUTORIAL_BONUS_MJ_";
  static constexpr const char* LOBBY_ROOM = "lobby";

  struct Services {
    controller::IHudController& controller;
    const platform::assets::AssetLibrary& library;
    platform::runtime::EventLoop& loop;
    platform::tween::Tweener& tweener;
    platform::net::Loader& loader;
    /** The hosting page, which hears of the stage loaded too; empty where there is none. */
    windows::PageCall pageCall = {};
  };

  explicit HudMachineSubState(Services services);
  ~HudMachineSubState() override;

  /** Starts joining the stage's room (the HUD calls it once, before showing the sub-state). */
  void initialize(const std::any& stage) override;
  void close() override;

  /** The stage record, as the data of the "show-achievement" alert. */
  const std::shared_ptr<model::VideoPokerStage>& getAchievementAlertData() const { return _machineData; }
  /** The background's address in the application folder: "assets/machines/stage<id>.jpg". */
  static std::string backgroundPath(int stageId);
  /**
   * The background as the stage's layout places it leaves bare what it does not reach of the screen
   * under the top bar (the lower corners, and the sides where the machine is scaled down): then it is
   * scaled, keeping its laid-out proportions, just enough to cover what the screen shows of this
   * sub-state, and centred on it. Run when the picture is laid out and when the sub-state reaches the stage.
   */
  void coverShownArea();

  platform::signals::Signal<>* sigLoaded() override { return &_sigLoaded; }
  platform::signals::Signal<>& sigError() { return _sigError; }
  platform::signals::Signal<const std::string&>& sigExit() { return _sigExit; }

  bool closed() const { return _closed; }
  const std::shared_ptr<platform::display::Sprite>& backButton() const { return _btnExit; }
  const std::shared_ptr<platform::display::Bitmap>& background() const { return _backgroundImage; }

 private:
  void onJoined(const model::serverconn::ZoneResponse* answer);
  void onBackground(platform::base::Result<platform::net::Bytes> bytes);
  void onMachineReady();
  void onMachineAlert(const std::string& type, const nlohmann::json& data);
  void onUserState(const videopoker::model::entities::UserState& state);
  void onSlot();
  /** What the screen shows of this sub-state, in its own space: the stage from the holder's top down. */
  platform::display::Rectangle shownArea() const;
  void fail(const std::string& why);
  void disarm();

  Services _services;
  std::shared_ptr<platform::display::Sprite> _btnExit;
  std::shared_ptr<platform::display::Bitmap> _backgroundImage;
  std::shared_ptr<model::VideoPokerStage> _machineData;
  controller::IHudController::MachineHandle _machine;
  platform::signals::Signal<> _sigError, _sigLoaded;
  platform::signals::Signal<const std::string&> _sigExit;
  controller::IHudController::Proxy::WaitId _joinWait = 0;
  platform::signals::ListenerId _errorListener = 0;
  platform::net::RequestId _backgroundRequest = 0;
  bool _closed = false;
  bool _failed = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopokercontainer::view::hud::machine
