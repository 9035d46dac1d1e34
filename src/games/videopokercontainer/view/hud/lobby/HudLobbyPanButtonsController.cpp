/*
 * Turns arrow clicks, swipes and pointer drags into one kind of request on `sigPan`. `_canGoLeft`
 * and `_canGoRight`, set by `setCurrentStep`, gate them all, so whoever moves the zones must
 * report the new zone through it. Input is hooked when the lobby reaches the stage: swipes,
 * presses and moves are heard on the lobby, releases on the stage. Swipes and drags share
 * `_counter`, which starts at -1.
 */
#include "games/videopokercontainer/view/hud/lobby/HudLobbyPanButtonsController.hpp"

#include <algorithm>

#include "framework/buttons/Buttonize.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/PanGestureEvent.hpp"
#include "platform/display/Stage.hpp"

namespace games::videopokercontainer::view::hud::lobby {

using platform::display::Event;
using platform::display::MouseEvent;
using platform::display::PanGestureEvent;

HudLobbyPanButtonsController::HudLobbyPanButtonsController(platform::display::Sprite& lobby,
                                                           const platform::assets::AssetLibrary& library,
                                                           const platform::display::Rectangle& visible)
    : _lobby(lobby), _left(library.create(ARROW)), _right(library.create(ARROW)) {
  // Turned, the up arrows point outwards; each stands just inside its edge, centred in the height.
  const double middle = visible.y + visible.height / 2;
  // For an arrow drawn right and down from its origin, a turn of -90 makes its width run upwards
  // from y, so a width of 60 starts 30 below the middle and ends 30 above; the right arrow runs
  // downwards and starts 30 above.
  _left->setPosition(visible.x + EDGE_GAP, middle + _left->width() / 2);
  _left->setRotation(-90);
  _right->setPosition(visible.x + visible.width - EDGE_GAP, middle - _right->width() / 2);
  _right->setRotation(90);
  auto& buttons = framework::buttons::Buttonize::me();
  buttons.create(_left, [this](MouseEvent&) {
    if (_canGoLeft) previous();
  });
  buttons.create(_right, [this](MouseEvent&) {
    if (_canGoRight) next();
  });
  _lobby.addChild(_left);
  _lobby.addChild(_right);
  _lobby.addEventListener(Event::ADDED_TO_STAGE, [this](Event& event) {
    if (event.target() == &_lobby) hookInput();
  });
}

double HudLobbyPanButtonsController::sideReach() const {
  // Turned a quarter, an arrow is as wide as it was high.
  return EDGE_GAP + std::max(_left->height(), _right->height());
}

// The stage may be going too: its listeners check that the buttons live instead.
HudLobbyPanButtonsController::~HudLobbyPanButtonsController() { *_alive = false; }

HudLobbyPanButtonsController& HudLobbyPanButtonsController::withMaxSteps(int steps) {
  _maxSteps = steps;
  if (steps == 2) _right->setVisible(false);
  return *this;
}

void HudLobbyPanButtonsController::setCurrentStep(int zone) {
  // With 4 steps, zone 1 can go right only, zone 2 both ways and zone 3 left only.
  _canGoRight = zone != _maxSteps - 1;
  _right->setVisible(_canGoRight);
  _canGoLeft = zone > 1;
  _left->setVisible(_canGoLeft);
  if (_maxSteps <= 2) {
    _left->setVisible(false);
    _right->setVisible(false);
  }
}

void HudLobbyPanButtonsController::previous() { sigPan.dispatch(PAN, 0); }
void HudLobbyPanButtonsController::next() { sigPan.dispatch(-PAN, 0); }

void HudLobbyPanButtonsController::hookInput() {
  if (_hooked || !_lobby.stage()) return;
  _hooked = true;
  _stage = _lobby.stage();
  _lobby.addEventListener(PanGestureEvent::GESTURE_PAN, this, &HudLobbyPanButtonsController::onSwipe);
  _lobby.addEventListener(MouseEvent::MOUSE_DOWN, [this](Event&) { _pointerDown = true; });
  _lobby.addEventListener(MouseEvent::MOUSE_MOVE, [this](Event&) {
    // The drag starts with the first move after a press, so a plain click adds no frame listener.
    if (_pointerDown && !_dragging) {
      _dragging = true;
      _frameListener = _lobby.addEventListener(Event::ENTER_FRAME, [this](Event&) { onDragFrame(); });
    } else if (!_pointerDown) {
      stopDrag();
    }
  });
  // The `_alive` member is the sole owner, so the weak pointer expires with this object and a
  // later release does not touch its fields.
  const auto release = [this, alive = std::weak_ptr(_alive)](Event&) {
    if (!alive.expired()) _pointerDown = false;
  };
  const auto up = _stage->addEventListener(MouseEvent::MOUSE_UP, release);
  const auto leave = _stage->addEventListener(MouseEvent::MOUSE_LEAVE, release);
  // Off the stage once the lobby leaves it (the stage itself still stands then).
  _lobby.addEventListener(Event::REMOVED_FROM_STAGE, [this, up, leave](Event& event) {
    if (event.target() != &_lobby || !_stage) return;
    _stage->removeEventListener(MouseEvent::MOUSE_UP, up);
    _stage->removeEventListener(MouseEvent::MOUSE_LEAVE, leave);
    _stage = nullptr;
    _hooked = false;
  });
}

void HudLobbyPanButtonsController::onSwipe(Event& event) {
  auto* pan = dynamic_cast<PanGestureEvent*>(&event);
  if (!pan) return;
  // From -1 the first pan comes with the fourth event, when the counter reaches 3; it restarts at
  // 0, so further ones follow on every third event until the gesture's end sets it back to -1.
  if (++_counter == SWIPE_EVERY) {
    if (pan->offsetX > 0) {
      if (_canGoLeft) previous();
    } else if (_canGoRight) {
      next();
    }
    _counter = 0;
  }
  if (pan->phase == PanGestureEvent::Phase::End) _counter = -1;
}

void HudLobbyPanButtonsController::onDragFrame() {
  const double x = _lobby.mouseX();
  // From -1 the counter reaches 3 on the fourth frame, the one that decides. With x at 500 on the
  // third frame and 490 on the fourth, `moved` is 10 and the next zone is asked for; 502 gives -2
  // and nothing.
  if (++_counter == DRAG_FRAME) {
    const double moved = _lastX - x;
    if (moved > DRAG_MIN) {
      if (_canGoRight) next();
    } else if (moved < -DRAG_MIN) {
      if (_canGoLeft) previous();
    }
    // Cleared as if released, so a pointer still held down needs a new press to pan again.
    _pointerDown = false;
    stopDrag();
    _counter = -1;
  }
  _lastX = x;
}

void HudLobbyPanButtonsController::stopDrag() {
  _dragging = false;
  if (_frameListener) _lobby.removeEventListener(Event::ENTER_FRAME, _frameListener);
  _frameListener = 0;
}

}  // namespace games::videopokercontainer::view::hud::lobby
