#pragma once

#include <chrono>
#include <cstdint>

namespace platform::runtime {

class Scheduler;

/** Milliseconds since the application started. Everything timed (timers, tweens, time-outs) reads this. */
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t now() const = 0;
  /** Called by the scheduler that runs on this clock, so a virtual clock can fire its timers while advancing. */
  virtual void bind(Scheduler* scheduler) { (void)scheduler; }
  /** True for a clock that moves only when told to. */
  virtual bool isVirtual() const { return false; }
};

/** The wall clock, counted from the clock's creation. */
class RealClock final : public Clock {
 public:
  RealClock() : _start(std::chrono::steady_clock::now()) {}
  std::int64_t now() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _start).count();
  }

 private:
  std::chrono::steady_clock::time_point _start;
};

/**
 * A clock that stands still until `advance` moves it. Advancing fires every timer that falls due on the
 * way, in order, each with the clock reading its own due time.
 */
class VirtualClock final : public Clock {
 public:
  std::int64_t now() const override { return _now; }
  void bind(Scheduler* scheduler) override { _scheduler = scheduler; }
  bool isVirtual() const override { return true; }

  void advance(std::int64_t ms);

 private:
  std::int64_t _now = 0;
  Scheduler* _scheduler = nullptr;
};

}  // namespace platform::runtime
