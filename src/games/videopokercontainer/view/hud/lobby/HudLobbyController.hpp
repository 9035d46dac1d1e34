#pragma once

#include <memory>
#include <vector>

#include "games/videopokercontainer/view/hud/lobby/HudLobbyPanButtonsController.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::hud::lobby {

/**
 * The lobby world: the zones laid side by side, one of them in view, sliding by one zone in 0.5 s
 * (the zone left fading out) when the pan buttons, a swipe or a drag ask for a neighbour. A request
 * while a slide runs, or past either end, moves nothing.
 *
 * The world ends above `floor` (the top of what the HUD shows under the lobby, the top-gainers strip):
 * where its top margin leaves less height than a zone takes, as on a 960 x 640 phone, the zones are
 * scaled down to that height and the zone in view stays centred where it stood at full size.
 */
class HudLobbyController {
 public:
  static constexpr double SLIDE_SECONDS = 0.5;
  static constexpr double MARGIN_X = 75, MARGIN_Y = 100;
  static constexpr double PHONE_MARGIN_X = 50, PHONE_MARGIN_Y = 40;

  /** `zones` are the lobby's zone clips, index 0 an empty placeholder; `floor` a y in the lobby's space. */
  HudLobbyController(platform::display::Sprite& lobby, std::vector<std::shared_ptr<platform::display::Sprite>> zones,
                     const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener,
                     const platform::display::Rectangle& visible, double floor);
  ~HudLobbyController();
  HudLobbyController(const HudLobbyController&) = delete;
  HudLobbyController& operator=(const HudLobbyController&) = delete;

  /** Shows zone n (1 to 3) at once. */
  void showZone(int n);

  int currentZone() const { return _currentZone; }
  /** The zones' scale: 1, or less where a zone would reach below the floor. */
  double zoneScale() const { return _zoneScale; }
  bool sliding() const { return _sliding; }
  const std::shared_ptr<platform::display::Sprite>& world() const { return _world; }
  HudLobbyPanButtonsController& panButtons() { return *_panButtons; }

 private:
  void onPan(int dx, int dy);
  double widthBefore(int n) const;
  /** Scales the zones to the height between the world's top and the floor. */
  void fitZones(double floor);

  std::vector<std::shared_ptr<platform::display::Sprite>> _zones;
  platform::tween::Tweener& _tweener;
  std::shared_ptr<platform::display::Sprite> _world;
  std::unique_ptr<HudLobbyPanButtonsController> _panButtons;
  double _zoneScale = 1;
  /** How far right of its full-size place a scaled zone in view stands, so that it stays centred. */
  double _inset = 0;
  int _currentZone = 1;
  bool _sliding = false;
};

}  // namespace games::videopokercontainer::view::hud::lobby
