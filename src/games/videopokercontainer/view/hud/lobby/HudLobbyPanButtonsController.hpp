#pragma once

#include <memory>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopokercontainer::view::hud::lobby {

/**
 * The lobby's two arrows at the edges of the visible area, and its swipes and drags: each asks the
 * world for the neighbouring zone on `sigPan` (dx +30: previous zone, -30: next zone; dy 0).
 *
 * A drag pans by its last frame's movement: more than 3 units left goes to the next zone, more than 3
 * units right to the previous one; a pause or a small move pans nowhere. Either way the drag ends.
 */
class HudLobbyPanButtonsController {
 public:
  static constexpr const char* ARROW = "PanButtonView";
  static constexpr int PAN = 30;
  static constexpr int SWIPE_EVERY = 3;
  static constexpr int DRAG_FRAME = 3;
  static constexpr double DRAG_MIN = 3;
  static constexpr double EDGE_GAP = 5;

  /**
   * Places the arrows at the edges of the part of the lobby on screen (`visible`, in the lobby's
   * coordinates); hooks the input once the lobby is on the stage.
   */
  HudLobbyPanButtonsController(platform::display::Sprite& lobby, const platform::assets::AssetLibrary& library,
                               const platform::display::Rectangle& visible);
  ~HudLobbyPanButtonsController();
  HudLobbyPanButtonsController(const HudLobbyPanButtonsController&) = delete;
  HudLobbyPanButtonsController& operator=(const HudLobbyPanButtonsController&) = delete;

  HudLobbyPanButtonsController& withMaxSteps(int steps);
  /** Shows or hides the arrows for the zone now in view. */
  void setCurrentStep(int zone);

  /** How far in from either side of what is on screen the arrows reach. */
  double sideReach() const;
  bool canGoLeft() const { return _canGoLeft; }
  bool canGoRight() const { return _canGoRight; }
  const std::shared_ptr<platform::display::Sprite>& left() const { return _left; }
  const std::shared_ptr<platform::display::Sprite>& right() const { return _right; }

  platform::signals::Signal<int, int> sigPan;

 private:
  void hookInput();
  void onSwipe(platform::display::Event& event);
  void onDragFrame();
  void stopDrag();
  void previous();
  void next();

  platform::display::Sprite& _lobby;
  std::shared_ptr<platform::display::Sprite> _left, _right;
  bool _canGoLeft = false, _canGoRight = true;
  int _maxSteps = 0;
  int _counter = -1;
  bool _pointerDown = false, _dragging = false;
  double _lastX = 0;
  bool _hooked = false;
  platform::display::ListenerId _frameListener = 0;
  platform::display::Stage* _stage = nullptr;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopokercontainer::view::hud::lobby
