/*
 * Turns a number of seconds left into a fixed due time on the loop's clock, then redraws the text
 * and the segments from that time on each timer tick. Both ways of starting a count end in
 * startCount, which runs a timer while time is left or ticks once when the bonus is already due. A
 * due tick stops the timer and hands the text field over to the scrolling tween, so a new count
 * stops that tween before it writes digits again.
 */
#include "games/videopokercontainer/view/hud/topbar/TopBarBonusController.hpp"

#include <cmath>
#include <string>

#include "framework/buttons/Buttonize.hpp"
#include "framework/buttons/LabelFit.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/utils.hpp"
#include "platform/assets/Child.hpp"

namespace games::videopokercontainer::view::hud::topbar {

using platform::display::MovieClip;

TopBarBonusController::TopBarBonusController(std::shared_ptr<platform::display::Sprite> clip,
                                             platform::runtime::EventLoop& loop, platform::tween::Tweener& tweener)
    : _clip(std::move(clip)), _loop(loop), _tweener(tweener) {
  _text = platform::assets::child<platform::display::TextField>(_clip, TXT_VALUE);
  _bonus = platform::assets::child<platform::display::Sprite>(_clip, BONUS);
  _mask = platform::assets::child<platform::display::DisplayObject>(_clip, MASK);
  // The field grows with its content, so its width is that of the text itself, which
  // startScrolling compares with the mask's.
  _text->setAutoSize(platform::display::TextFieldAutoSize::Left);
  framework::buttons::Buttonize::me().create(_bonus, [this](auto&) { sigBonusGame.dispatch(); });
}

TopBarBonusController::~TopBarBonusController() = default;

double TopBarBonusController::nextBonusSeconds() const {
  // due() tests _started itself, because this -1 alone would read as a bonus already due.
  if (!_started) return -1;
  return (_dueAtMs - static_cast<double>(_loop.now())) / 1000.0;
}

void TopBarBonusController::initialize(double bonusTime, double secondsToNextBonus) {
  stopScrolling();
  _bonusTime = bonusTime;
  _dueAtMs = static_cast<double>(_loop.now()) + secondsToNextBonus * 1000.0;
  _started = true;
  startCount();
  drawSegments();
}

// Changes only the due time: the segments are still measured against the full wait given to the
// last initialize.
void TopBarBonusController::setNextBonusSeconds(double seconds) {
  // A due bonus stays due; the server's 0 ends a running count.
  if (seconds <= 0 && due()) return;
  idleSegments();
  stopScrolling();
  _dueAtMs = static_cast<double>(_loop.now()) + seconds * 1000.0;
  _started = true;
  startCount();
}

void TopBarBonusController::startCount() {
  _timer.reset();
  if (nextBonusSeconds() > 0) {
    _timer = std::make_unique<platform::runtime::Timer>(_loop.scheduler(), TICK_MS);
    _timer->sigTimer.add([this] { tick(); });
    _timer->start();
  } else {
    tick();
  }
}

// Runs from the timer, and directly from startCount when no time is left; in that case there is no
// timer, hence the null check below.
void TopBarBonusController::tick() {
  const double left = nextBonusSeconds();
  if (left > 0) {
    _text->setText(framework::tools::utils::fromSecondsToTime(std::round(left)));
  } else {
    if (_timer) _timer->stop();  // dropped at the next count: this may be its own tick
    // The window is no clipping mask: a language's text wider than what the window leaves right of the
    // text's place is set smaller, not scrolled over the bonus button.
    const auto window = _mask->getBounds(_clip.get());
    framework::buttons::LabelFit::setTextWithin(*_text, framework::language::LangParser::me().getString(DUE_TEXT_KEY),
                                                window.right() - TEXT_X);
    startScrolling();
  }
  updateSegments();
}

// Counts the whole thirds of the wait that have passed. With a wait of 3600 s, 3000 s left gives
// floor(2.5) = 2 and no segment, 1800 s gives 1 and one segment, 600 s gives 0 and two; the third
// fills only when the bonus is due. At the full 3600 s the sum would be -1, so it is held at 0.
void TopBarBonusController::updateSegments() {
  const double left = nextBonusSeconds();
  int wanted = SEGMENTS;
  if (left > 0) {
    const double third = _bonusTime > 0 ? std::floor(left * SEGMENTS / _bonusTime) : SEGMENTS;
    wanted = std::max(0, SEGMENTS - (static_cast<int>(std::min<double>(third, SEGMENTS)) + 1));
  }
  // Redrawing restarts the rolling clips at random frames, so it is done only when the count
  // changes, not on every tick.
  if (wanted == _shownSegments) return;
  _shownSegments = wanted;
  drawSegments();
}

std::shared_ptr<MovieClip> TopBarBonusController::segment(const char* kind, int k) const {
  return platform::assets::child<MovieClip>(_bonus, std::string(kind) + std::to_string(k));
}

void TopBarBonusController::drawSegments() {
  for (int k = 1; k <= SEGMENTS; ++k) {
    auto roll = segment("roll", k);
    if (k <= _shownSegments) {
      segment("idle", k)->setVisible(false);
      roll->setVisible(true);
      // Out of step: each starts from its own frame.
      const int last = std::max(1, roll->totalFrames() - 1);
      // The distribution needs its lower bound not above its upper one, so a one-frame clip draws
      // from 1 to 1.
      roll->gotoAndPlay(std::uniform_int_distribution<int>(1, last)(_random));
    } else {
      roll->setVisible(false);
    }
  }
}

void TopBarBonusController::idleSegments() {
  for (int k = 1; k <= SEGMENTS; ++k) {
    segment("idle", k)->setVisible(true);
    auto roll = segment("roll", k);
    roll->setVisible(false);
    roll->stop();
  }
  // Matches the cleared picture, so the next updateSegments redraws as soon as at least one
  // segment is wanted.
  _shownSegments = 0;
}

// Repeats itself through onComplete: the first pass leaves from TEXT_X, later ones from
// SCROLL_RESTART_X. A 300 wide text under a 200 wide mask travels to x = -100; one that fits stays
// still at TEXT_X.
void TopBarBonusController::startScrolling() {
  _tweener.killTweensOf(_text.get());
  const double textWidth = _text->width(), maskWidth = _mask->width();
  if (maskWidth >= textWidth) {
    _text->setX(TEXT_X);
    return;
  }
  platform::tween::TweenOptions options;
  options.onComplete = [this] {
    _text->setX(SCROLL_RESTART_X);
    startScrolling();
  };
  _tweener.to(_text, SCROLL_SECONDS, platform::tween::DisplayProps{.x = -(textWidth - maskWidth)}, options);
}

void TopBarBonusController::stopScrolling() {
  _tweener.killTweensOf(_text.get());
  _text->setX(TEXT_X);
}

}  // namespace games::videopokercontainer::view::hud::topbar
