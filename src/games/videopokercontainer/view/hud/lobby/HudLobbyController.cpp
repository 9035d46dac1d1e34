/*
 * Lays the zones out in one row inside `_world` and brings a zone into view by moving the world,
 * not the zones. The constructor fits the zones to their room, then sets their x positions from
 * the fitted widths. `showZone` jumps to a zone, while `onPan`, fed by the pan buttons' signal,
 * slides to a neighbour. Zone numbers are indexes into `_zones`, so the first real zone is 1.
 */
#include "games/videopokercontainer/view/hud/lobby/HudLobbyController.hpp"

#include <algorithm>
#include <cmath>

#include "framework/config/ConfigData.hpp"

namespace games::videopokercontainer::view::hud::lobby {

HudLobbyController::HudLobbyController(platform::display::Sprite& lobby,
                                       std::vector<std::shared_ptr<platform::display::Sprite>> zones,
                                       const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener,
                                       const platform::display::Rectangle& visible, const Room& room)
    : _zones(std::move(zones)), _tweener(tweener), _world(std::make_shared<platform::display::Sprite>()) {
  const auto platform = framework::config::ConfigData::me().getValue("platform").text();
  const bool phone = platform == "android" || platform == "ios";
  _world->setPosition(phone ? PHONE_MARGIN_X : MARGIN_X, phone ? PHONE_MARGIN_Y : MARGIN_Y);
  lobby.addChild(_world);
  // Made before `fitZones`, which asks it for `sideReach`, and after the world is added, so the
  // arrows lie above the zones.
  _panButtons = std::make_unique<HudLobbyPanButtonsController>(lobby, library, visible);
  fitZones(room, visible);
  for (std::size_t i = 1; i < _zones.size(); ++i) _zones[i]->setX(_zones[i - 1]->x() + _zones[i - 1]->width());
  // The count includes the placeholder: three zones give 4.
  _panButtons->withMaxSteps(static_cast<int>(_zones.size()));
  _panButtons->sigPan.add([this](int dx, int dy) { onPan(dx, dy); });
}

HudLobbyController::~HudLobbyController() = default;

void HudLobbyController::fitZones(const Room& room, const platform::display::Rectangle& visible) {
  double tallest = 0, widest = 0;
  for (std::size_t i = 1; i < _zones.size(); ++i) {
    tallest = std::max(tallest, _zones[i]->height());
    widest = std::max(widest, _zones[i]->width());
  }
  if (tallest <= 0 || widest <= 0) return;
  // Take world y 100, room top 60, corner bottom 120, corner side 100, floor 700, side reach 55, a
  // visible area from 0 to 1024 and zones of 900 x 600. Then `top` is 100 and `below` 124. Below
  // the corner the scale is 576 / 600 = 0.96, beside it 816 / 900 = 0.907, so the zones go below,
  // at y 24 in the world, and `_inset` becomes (1024 - 864) / 2 = 80.
  const double top = std::max(_world->y(), room.top + CLEARANCE);
  const double below = std::max(top, room.cornerBottom + CLEARANCE);
  // Between the arrows at the sides, wherever the zone stands.
  const double scaleBetweenArrows = (visible.width - 2 * (_panButtons->sideReach() + CLEARANCE)) / widest;
  const double scaleBelow = std::min({1.0, (room.floor - below) / tallest, scaleBetweenArrows});
  const double besideWidth = visible.width - 2 * (room.cornerSide + CLEARANCE);
  const double scaleBeside = std::min({1.0, (room.floor - top) / tallest, besideWidth / widest, scaleBetweenArrows});
  const bool beside = scaleBeside > scaleBelow;
  _zoneScale = std::max(beside ? scaleBeside : scaleBelow, 0.0);
  const double y = (beside ? top : below) - _world->y();
  for (std::size_t i = 1; i < _zones.size(); ++i) {
    _zones[i]->setScale(_zoneScale);
    _zones[i]->setY(y);
  }
  // Centred on what is on screen, which on a screen wider than the design area starts left of it.
  _inset = visible.x + (visible.width - widest * _zoneScale) / 2;
}

double HudLobbyController::widthBefore(int n) const {
  double sum = 0;
  for (int i = 0; i < n && i < static_cast<int>(_zones.size()); ++i) sum += _zones[i]->width();
  return sum;
}

void HudLobbyController::showZone(int n) {
  if (n < 1 || n >= static_cast<int>(_zones.size())) return;
  _currentZone = n;
  _zones[n]->setAlpha(1);
  _world->addChild(_zones[n]);
  // The zone's own x is the sum of the widths before it, so taking that sum away leaves the zone
  // at `_inset`.
  _world->setX(_inset - widthBefore(n));  // the x margin gives way; the y margin stays
  _world->setCacheAsBitmap(true);
  _panButtons->setCurrentStep(n);
}

void HudLobbyController::onPan(int dx, int) {
  if (_sliding) return;
  const int count = static_cast<int>(_zones.size());
  _currentZone = std::clamp(_currentZone, 1, count - 1);
  const int entered = dx < 0 ? _currentZone + 1 : _currentZone - 1;
  if (entered < 1 || entered >= count) return;  // past an end: nothing moves
  auto left = _zones[_currentZone];
  // Going on, the world moves by the width of the zone left; going back, by that of the zone
  // entered. With zones 800 wide and `_inset` 100, going from zone 1 to 2 takes the world from 100
  // to -700, where `showZone(2)` would put it.
  const double target = dx < 0 ? _world->x() - left->width() : _world->x() + _zones[entered]->width();
  _currentZone = entered;
  _world->setCacheAsBitmap(false);
  _zones[entered]->setAlpha(1);
  _world->addChild(_zones[entered]);
  _sliding = true;
  _panButtons->setCurrentStep(entered);
  platform::tween::TweenOptions options;
  options.onUpdate = [this, start = _world->x(), target] { slideByWholePixels(start, target); };
  options.onComplete = [this, left] {
    _sliding = false;
    if (_world->contains(left.get()) && left != _zones[_currentZone]) _world->removeChild(left.get());
    left->setAlpha(1);
    _world->setCacheAsBitmap(true);
  };
  _tweener.to(_world, SLIDE_SECONDS, platform::tween::DisplayProps{.x = target}, options);
  _tweener.to(left, SLIDE_SECONDS, platform::tween::DisplayProps{.alpha = 0});
}

// The world steps by whole screen pixels until it lands on its target, so the pictures sliding with it
// are drawn from what the renderer kept of them instead of being sampled anew on every frame.
void HudLobbyController::slideByWholePixels(double start, double target) {
  const double x = _world->x();
  const auto* parent = _world->parent();
  const double pixelsPerUnit = parent ? std::abs(parent->concatenatedTransform().m[0]) : 1;
  // The target is left unrounded so that the slide ends exactly there; a scale of 0 would divide
  // by zero.
  if (x == target || !(pixelsPerUnit > 0)) return;
  // At 0.5 pixels per unit, a start of 100 and an x of 96.7 give -1.65 pixels, rounded to -2, so x
  // becomes 96.
  _world->setX(start + std::round((x - start) * pixelsPerUnit) / pixelsPerUnit);
}

}  // namespace games::videopokercontainer::view::hud::lobby
