/*
 * Animates a number in a text field with timers on the given event loop. updateTo works out a step
 * and a tick count, each count tick moves the value and redraws, and the completing handler sets
 * the exact target before it signals. A blink only changes the text colour and leaves the value
 * alone. Redraws of the number all go through updateText, which also copes with a null text field.
 */
#include "framework/components/IncrementalDisplay.hpp"

#include <cstdlib>

#include "framework/language/LangParser.hpp"
#include "platform/display/Event.hpp"

namespace framework::components {

namespace {

// The number with zeros in front up to zeroFill characters; a minus sign stays in front of the zeros.
std::string numberText(int value, int zeroFill) {
  const bool negative = value < 0;
  // Widened first, because the lowest int has no positive counterpart in int.
  std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
  // The minus sign uses up one of the places: -42 with a zeroFill of 5 gives "-0042".
  const std::size_t width = zeroFill > 0 ? static_cast<std::size_t>(zeroFill) - (negative ? 1 : 0) : 0;
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

}  // namespace

IncrementalDisplay::IncrementalDisplay(platform::runtime::EventLoop& loop,
                                       std::shared_ptr<platform::display::TextField> textField, int zeroFill, int start,
                                       bool showText)
    : _loop(loop),
      _textField(std::move(textField)),
      _zeroFill(zeroFill),
      _value(start),
      _target(start),
      _showText(showText),
      _prefix(language::LangParser::me().getString("DISPLAY_GANASTE") + " "),
      _suffix(" " + language::LangParser::me().getString("DISPLAY_CREDITOS")) {
  updateText();
}

IncrementalDisplay::~IncrementalDisplay() = default;

void IncrementalDisplay::updateTo(int target) {
  stopTimers();
  _target = target;
  // The old timers are already stopped here, so an equal target ends the animation without a
  // redraw or sigCompleted.
  if (target == _value) return;
  _gap = std::abs(target - _value);
  _downward = target < _value;
  int ticks = MAX_DURATION_MS / STEP_DURATION_MS;
  // 50 ticks are available. A gap of 120 gives steps of 2, which cover 100, and onCountComplete
  // adds the last 20. A gap of 7 would give step 0, so it becomes 7 ticks of 1.
  _step = _gap / ticks;
  if (_step < 1) {
    _step = 1;
    ticks = _gap;
  }
  _countTimer = std::make_unique<platform::runtime::Timer>(_loop.scheduler(), STEP_DURATION_MS, ticks);
  _countTimer->sigTimer.add(this, &IncrementalDisplay::onCountTick);
  _countTimer->sigTimerComplete.add(this, &IncrementalDisplay::onCountComplete);
  _lastStarted = _countTimer.get();
  _countTimer->start();
}

void IncrementalDisplay::onCountTick() {
  _value += _downward ? -_step : _step;
  updateText();
}

void IncrementalDisplay::onCountComplete() {
  // Makes up the remainder of the division, and also any shift that instantUpdate caused during
  // the count.
  _value = _target;
  updateText();
  sigCompleted.dispatch();
}

void IncrementalDisplay::instantUpdate(int value) {
  // As -1 means "redraw only", this method cannot be used to show -1.
  if (value != -1) _value = value;
  updateText();
}

void IncrementalDisplay::blink() {
  if (_blinkTimer) _blinkTimer->stop();
  _blinkTimer = std::make_unique<platform::runtime::Timer>(_loop.scheduler(), 6 * STEP_DURATION_MS, BLINK_TICKS);
  _blinkTimer->sigTimer.add(this, &IncrementalDisplay::onBlinkTick);
  _blinkTimer->sigTimerComplete.add(this, &IncrementalDisplay::onBlinkComplete);
  // Re-aimed as soon as the timer is replaced, since this plain pointer does not keep the old one
  // alive.
  _lastStarted = _blinkTimer.get();
  _blinkTimer->start();
}

void IncrementalDisplay::onBlinkTick() {
  platform::display::TextFormat colour;
  // Odd counts are white and even ones yellow, so an even BLINK_TICKS is what makes the last flash
  // yellow.
  colour.color = _blinkTimer->currentCount() % 2 == 1 ? BLINK_WHITE : BLINK_YELLOW;
  if (_textField) _textField->setTextFormat(colour);
}

void IncrementalDisplay::onBlinkComplete() { dispatchEvent(platform::display::Event::COMPLETE); }

void IncrementalDisplay::updateText() {
  const std::string number = numberText(_value, _zeroFill);
  // setText puts the whole text back in the field's own format, which ends a blink's colour.
  if (_textField) _textField->setText(_showText ? _prefix + number + _suffix : number);
  dispatchEvent(platform::display::Event::COMPLETE);
}

bool IncrementalDisplay::updating() const { return _lastStarted && _lastStarted->running(); }

void IncrementalDisplay::stopTimers() {
  if (_countTimer) _countTimer->stop();
  if (_blinkTimer) _blinkTimer->stop();
}

}  // namespace framework::components
