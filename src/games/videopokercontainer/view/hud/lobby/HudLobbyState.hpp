#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/view/AbstractState.hpp"
#include "games/videopokercontainer/model/VideoPokerStage.hpp"
#include "games/videopokercontainer/view/commands/AlertServices.hpp"
#include "games/videopokercontainer/view/hud/lobby/HudLobbyController.hpp"
#include "games/videopokercontainer/view/hud/lobby/HudLobbyUIElementsController.hpp"
#include "games/videopokercontainer/view/hud/lobby/LobbyStageUnlockedAnim.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace games::videopokercontainer::view::hud::lobby {

/**
 * The HUD's lobby: the eight stages three to a zone over the lobby background. Playable stages (unlocked
 * by the server and within the player's level) are buttons that send "play" with their record; the
 * others are greyed under a lock with their required level and send "xp-required" with their record,
 * or none when the server has not unlocked them. The zone of the current stage is put in view, and a
 * newly unlocked current stage is celebrated with fireworks and the rate-the-app poll. Over it stand the
 * social and bonus-slot buttons of the overlay, whose actions ("send-gift", "invite", "fb-state",
 * "bonus-game") leave on `sigInteraction` with no value.
 *
 * When the current stage is not playable (or unknown), the zone of the newest playable stage is shown,
 * and zone 1 when none is: the lobby never opens on an empty world.
 *
 * Everything is read once, at construction. Always made with `std::make_shared`.
 */
class HudLobbyState final : public framework::view::AbstractState {
 public:
  static constexpr const char* STATE_ID = "HudLobbySubState";
  static constexpr int STAGES = 8;
  static constexpr int STAGES_PER_ZONE = 3;
  static constexpr int ZONES = 3;
  static constexpr std::int64_t LOADED_MS = 100;
  static constexpr const char* BACKGROUND = "LobbyBG";
  static constexpr const char* LOCK_ICON = "LobbyLockIcon";
  static constexpr const char* LOCK_LEVEL = "txt_level";
  static constexpr platform::assets::ChildSpec ZONE_CHILDREN[] = {
      {"stage1", platform::assets::ChildKind::Sprite},
      {"stage2", platform::assets::ChildKind::Sprite},
  };
  static constexpr platform::assets::ChildSpec ZONE_CHILDREN_3[] = {
      {"stage1", platform::assets::ChildKind::Sprite},
      {"stage2", platform::assets::ChildKind::Sprite},
      {"stage3", platform::assets::ChildKind::Sprite},
  };
  static constexpr platform::assets::ChildSpec LOCK_CHILDREN[] = {{LOCK_LEVEL, platform::assets::ChildKind::Text}};
  static constexpr platform::assets::ScreenSpec ZONE1{"HudLobbyState.Zone1", "Zone1", ZONE_CHILDREN_3};
  static constexpr platform::assets::ScreenSpec ZONE2{"HudLobbyState.Zone2", "Zone2", ZONE_CHILDREN_3};
  static constexpr platform::assets::ScreenSpec ZONE3{"HudLobbyState.Zone3", "Zone3", ZONE_CHILDREN};
  static constexpr platform::assets::ScreenSpec LOCK{"HudLobbyState.Lock", LOCK_ICON, LOCK_CHILDREN};
  static constexpr platform::assets::ScreenSpec ARROW{"HudLobbyState.Arrow", HudLobbyPanButtonsController::ARROW, {}};
  static constexpr platform::assets::ScreenSpec BG{"HudLobbyState.Background", BACKGROUND, {}};

  /** Where stage i stands: its zone (1 to 3) and its slot ("stage1" to "stage3"). */
  static int zoneOf(int stage) { return (stage + STAGES_PER_ZONE - 1) / STAGES_PER_ZONE; }
  static int slotOf(int stage) { return stage - STAGES_PER_ZONE * (zoneOf(stage) - 1); }

  /** The poll's chance when a newly unlocked stage is celebrated: it always asks, until answered once. */
  static constexpr int POLL_PROBABILITY = 100;

  /**
   * `bounds` is what the lobby shows, in its own coordinates. `poll` is what the rate-the-app poll asks
   * with (the device's message box, chance, store pages); none: no poll. Both must outlive the lobby.
   * `worldFloor` is the y above which the zones end (what the HUD shows under the lobby starts there);
   * none: the bottom of `bounds`.
   */
  HudLobbyState(const platform::display::Rectangle& bounds, const platform::assets::AssetLibrary& library,
                platform::runtime::EventLoop& loop, platform::tween::Tweener& tweener,
                const commands::AlertServices* poll = nullptr, std::optional<double> worldFloor = std::nullopt);
  ~HudLobbyState() override;

  platform::signals::Signal<>* sigLoaded() override { return &_sigLoaded; }
  /** The social-network link changed: the overlay's buttons follow at once. */
  void setFBConnected(bool linked) { _overlayItems->setFBConnected(linked); }
  HudLobbyUIElementsController& overlay() const { return *_overlayItems; }

  /** The slot clip of stage i (the greyed one for a locked stage). */
  std::shared_ptr<platform::display::Sprite> slot(int stage) const;
  bool playable(int stage) const { return _playable.at(stage); }
  /** The lock over stage i; none for a playable stage. */
  std::shared_ptr<platform::display::Sprite> lock(int stage) const { return _locks.at(stage); }
  int celebrated() const { return _celebrated; }
  /** The fireworks over the celebrated stage; none when no stage is celebrated. */
  LobbyStageUnlockedAnim* fireworks() const { return _fireworks.get(); }
  HudLobbyController& world() { return *_controller; }
  const std::vector<std::shared_ptr<platform::display::Sprite>>& zones() const { return _zones; }

 private:
  void fillZones();
  void makePlayable(int id, const std::shared_ptr<platform::display::Sprite>& slot,
                    const std::shared_ptr<model::VideoPokerStage>& record);
  void makeLocked(int id, platform::display::Sprite& zone, const std::shared_ptr<platform::display::Sprite>& slot,
                  const std::shared_ptr<model::VideoPokerStage>& record);
  void celebrate(const std::shared_ptr<platform::display::Sprite>& slot);
  void addOverlay();

  platform::display::Rectangle _bounds;
  platform::runtime::EventLoop& _loop;
  const commands::AlertServices* _poll;
  std::shared_ptr<platform::display::Sprite> _bg;
  std::vector<std::shared_ptr<platform::display::Sprite>> _zones;
  std::unique_ptr<HudLobbyController> _controller;
  const platform::assets::AssetLibrary& _library;
  std::vector<bool> _playable = std::vector<bool>(STAGES + 1, false);
  std::vector<std::shared_ptr<platform::display::Sprite>> _locks =
      std::vector<std::shared_ptr<platform::display::Sprite>>(STAGES + 1);
  int _celebrated = 0;
  platform::signals::Signal<> _sigLoaded;
  platform::runtime::TaskId _loadedTask = 0;
  std::unique_ptr<LobbyStageUnlockedAnim> _fireworks;
  std::shared_ptr<HudLobbyUIElementsController> _overlayItems;
};

}  // namespace games::videopokercontainer::view::hud::lobby
