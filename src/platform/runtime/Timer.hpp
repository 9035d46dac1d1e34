#pragma once

#include <cstdint>
#include <memory>

#include "platform/runtime/Scheduler.hpp"
#include "platform/signals/Signal.hpp"

namespace platform::runtime {

/**
 * A timer that ticks every `delay` ms once started, `repeatCount` times (0: for ever), counting its
 * ticks. `sigTimer` fires on each tick after the count went up; `sigTimerComplete` after the last one.
 * Stopping it inside its own tick listener stops further ticks.
 */
class Timer {
 public:
  Timer(Scheduler& scheduler, std::int64_t delayMs, int repeatCount = 0);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void start();
  void stop();
  /** Stops the timer and sets its count back to 0. */
  void reset();

  bool running() const { return _task != 0; }
  int currentCount() const { return _currentCount; }
  int repeatCount() const { return _repeatCount; }
  void setRepeatCount(int count) { _repeatCount = count; }
  std::int64_t delay() const { return _delay; }
  /** A new delay applies from the next tick on (a running timer restarts its current wait). */
  void setDelay(std::int64_t delayMs);

  signals::Signal<> sigTimer;
  signals::Signal<> sigTimerComplete;

 private:
  void arm();
  void onTick();

  Scheduler& _scheduler;
  std::int64_t _delay;
  int _repeatCount;
  int _currentCount = 0;
  TaskId _task = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::runtime
