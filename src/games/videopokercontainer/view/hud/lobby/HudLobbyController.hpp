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
 * The zone in view keeps to its room: above the floor (the top of what the HUD shows under the lobby,
 * the top-gainers strip), below the buttons along the lobby's top, and clear of the button in its top
 * corners, either below it or beside it, whichever leaves the zones larger, and between the pan arrows
 * at the sides. Where that leaves it less room than a zone takes, the zones are scaled down (much on a
 * 960 x 640 phone, a little at 1024 x 768 for the arrows) and moved down inside the world, whose margins
 * stay; the zone in view stands centred on what is on screen.
 */
class HudLobbyController {
 public:
  static constexpr double SLIDE_SECONDS = 0.5;
  static constexpr double MARGIN_X = 75, MARGIN_Y = 100;
  static constexpr double PHONE_MARGIN_X = 50, PHONE_MARGIN_Y = 40;

  /** A gap between a zone and what stands over the lobby's top. */
  static constexpr double CLEARANCE = 4;

  /**
   * Where the zone in view may stand, in the lobby's coordinates: between `top` and `floor`, and below
   * `cornerBottom` or `cornerSide` in from either side of what is on screen.
   */
  struct Room {
    double floor;
    double top = 0;
    double cornerBottom = 0;
    double cornerSide = 0;
  };

  /** `zones` are the lobby's zone clips, index 0 an empty placeholder; `visible` what is on screen. */
  HudLobbyController(platform::display::Sprite& lobby, std::vector<std::shared_ptr<platform::display::Sprite>> zones,
                     const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener,
                     const platform::display::Rectangle& visible, const Room& room);
  ~HudLobbyController();
  HudLobbyController(const HudLobbyController&) = delete;
  HudLobbyController& operator=(const HudLobbyController&) = delete;

  /** Shows zone n (1 to 3) at once. */
  void showZone(int n);

  int currentZone() const { return _currentZone; }
  /** The zones' scale: 1, or less where a zone would reach below the floor or meet an arrow. */
  double zoneScale() const { return _zoneScale; }
  bool sliding() const { return _sliding; }
  const std::shared_ptr<platform::display::Sprite>& world() const { return _world; }
  HudLobbyPanButtonsController& panButtons() { return *_panButtons; }

 private:
  void onPan(int dx, int dy);
  void slideByWholePixels(double start, double target);
  double widthBefore(int n) const;
  /** Scales and places the zones inside their room. */
  void fitZones(const Room& room, const platform::display::Rectangle& visible);

  std::vector<std::shared_ptr<platform::display::Sprite>> _zones;
  platform::tween::Tweener& _tweener;
  std::shared_ptr<platform::display::Sprite> _world;
  std::unique_ptr<HudLobbyPanButtonsController> _panButtons;
  double _zoneScale = 1;
  /** How far right of the world's origin the zone in view stands, so that it stands centred on screen. */
  double _inset = 0;
  int _currentZone = 1;
  bool _sliding = false;
};

}  // namespace games::videopokercontainer::view::hud::lobby
