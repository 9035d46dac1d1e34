/*
 * Shows experience as level text, counting points and a bar, and announces level changes. Callers
 * use `initialize()` for the first state, then `update()` for later ones; both store the range
 * before the bar is redrawn, because the fill is computed from it. `_levelChanged` carries the
 * outcome of the level comparison into the bar drawing, where it decides whether a shrinking bar
 * first runs to full.
 */
#include "games/videopokercontainer/view/hud/topbar/TopBarExpController.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "games/videopokercontainer/view/hud/topbar/TopBarAnalytics.hpp"
#include "platform/assets/Child.hpp"

namespace games::videopokercontainer::view::hud::topbar {

using platform::tween::DisplayProps;

TopBarExpController::TopBarExpController(std::shared_ptr<platform::display::Sprite> clip,
                                         platform::runtime::EventLoop& loop, platform::tween::Tweener& tweener,
                                         PageCall pageCall)
    : _clip(std::move(clip)), _tweener(tweener), _pageCall(std::move(pageCall)) {
  _txtLevel = platform::assets::child<platform::display::TextField>(_clip, TXT_LEVEL);
  _progress = platform::assets::child<platform::display::DisplayObject>(_clip, PROGRESS);
  _points = std::make_unique<framework::components::IncrementalDisplay>(
      loop, platform::assets::child<platform::display::TextField>(_clip, TXT_VALUE));
}

TopBarExpController::~TopBarExpController() = default;

void TopBarExpController::initialize(const Level& level, int points) {
  _levelChanged = false;
  _level = level.nivel;
  _txtLevel->setText(std::to_string(level.nivel));
  _points->instantUpdate(points);
  setRange(level);
  updateBar(points);
}

void TopBarExpController::update(const Level& level, int points) {
  _levelChanged = false;
  // `_level` is -1 until a first state is shown, so that first state is not reported. Listeners
  // that call `level()` during the dispatch still get the old level, as it is assigned further
  // down.
  if (_level > -1 && _level != level.nivel) {
    _levelChanged = true;
    sigNextXPLevel.dispatch(level.nivel);
    trackEvent(_pageCall, "Experiencia", "Nivel", std::to_string(_level));
  }
  _level = level.nivel;
  setRange(level);
  _txtLevel->setText(std::to_string(level.nivel));
  if (points != _points->value()) _points->updateTo(points);
  updateBar(points);
}

void TopBarExpController::setRange(const Level& level) {
  if (level.puntosDesde != level.puntosHasta || !_range) _range = std::make_pair(level.puntosDesde, level.puntosHasta);
}

double TopBarExpController::fraction(int points) const {
  if (!_range) return 0;
  const auto [from, to] = *_range;
  if (to <= from) return points >= from ? 1.0 : 0.0;
  // With a range of 100 to 300, 150 points give 50 / 200 = 0.25; points outside the range are held
  // at 0 or 1.
  return std::clamp(static_cast<double>(points - from) / static_cast<double>(to - from), 0.0, 1.0);
}

void TopBarExpController::updateBar(int points) {
  const double target = fraction(points);
  const double current = _progress->scaleX();
  // Compared in thousandths, 0.2504 and 0.25 both become 250, so no tween starts for an invisible
  // difference.
  const auto thousandths = [](double v) { return std::floor(v * 1000 + 0.5); };
  if (thousandths(target) == thousandths(current)) return;
  _tweener.killTweensOf(_progress.get());
  if (target > current || !_levelChanged) {
    _tweener.to(_progress, BAR_SECONDS, DisplayProps{.scaleX = target});
    return;
  }
  // A new level below the old fill: the bar fills up, empties and grows to the new fraction.
  platform::tween::TweenOptions options;
  // From 0.8 to 0.1 after a level change, the bar runs to 1, drops to 0 and then grows to 0.1.
  options.onComplete = [this, target] {
    _progress->setScaleX(0);
    _tweener.to(_progress, BAR_SECONDS, DisplayProps{.scaleX = target});
  };
  _tweener.to(_progress, BAR_SECONDS, DisplayProps{.scaleX = 1.0}, options);
}

}  // namespace games::videopokercontainer::view::hud::topbar
