#include "platform/runtime/Timer.hpp"

namespace platform::runtime {

Timer::Timer(Scheduler& scheduler, std::int64_t delayMs, int repeatCount)
    : _scheduler(scheduler), _delay(delayMs < 1 ? 1 : delayMs), _repeatCount(repeatCount) {}

Timer::~Timer() {
  *_alive = false;
  stop();
}

void Timer::start() {
  if (running()) return;
  if (_repeatCount > 0 && _currentCount >= _repeatCount) return;
  arm();
}

void Timer::stop() {
  _scheduler.cancel(_task);
  _task = 0;
}

void Timer::reset() {
  stop();
  _currentCount = 0;
}

void Timer::setDelay(std::int64_t delayMs) {
  _delay = delayMs < 1 ? 1 : delayMs;
  if (running()) {
    stop();
    arm();
  }
}

void Timer::arm() {
  _task = _scheduler.scheduleIn(_delay, [this] { onTick(); });
}

void Timer::onTick() {
  _task = 0;
  ++_currentCount;
  const bool last = _repeatCount > 0 && _currentCount >= _repeatCount;
  if (!last) arm();     // armed before the listeners run, so a stop() inside them cancels it
  auto alive = _alive;  // a tick listener may destroy the timer
  sigTimer.dispatch();
  if (last && *alive) sigTimerComplete.dispatch();
}

}  // namespace platform::runtime
