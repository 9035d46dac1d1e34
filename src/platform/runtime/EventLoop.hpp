#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/Clock.hpp"
#include "platform/runtime/Scheduler.hpp"
#include "platform/signals/Signal.hpp"

namespace platform::runtime {

/** Identifies a poller added to the loop. */
using PollerId = std::uint64_t;

/**
 * The application's one loop on its one thread. Each turn it runs the pollers (input, transfers),
 * serves the sockets (`io()`), fires due timers, and lets the frame listeners render. Frames are ticks
 * at the frame rate, scheduled like any timer (so on a virtual clock they advance with the clock), but
 * only while something asks for them: a still screen ticks no frames, and an idle loop sleeps until its
 * next timer, socket event or poll.
 */
class EventLoop {
 public:
  explicit EventLoop(Clock& clock, double frameRate = 30.0);
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  Clock& clock() const { return _clock; }
  Scheduler& scheduler() { return _scheduler; }
  std::int64_t now() const { return _clock.now(); }
  asio::io_context& io() { return _io; }

  /** A one-shot call after `delayMs`; cancel it with `clearTimeout`. */
  TaskId setTimeout(std::function<void()> fn, std::int64_t delayMs) {
    return _scheduler.scheduleIn(delayMs, std::move(fn));
  }
  void clearTimeout(TaskId id) { _scheduler.cancel(id); }
  /** Runs fn on the next turn of the loop, never inside the caller. */
  void post(std::function<void()> fn) { _scheduler.scheduleIn(0, std::move(fn)); }

  /**
   * How long an idle loop may sleep before a poller must be called again (in ms of the clock); none:
   * only on turns that happen anyway (its source wakes the loop, or it has nothing to watch).
   */
  using PollWait = std::function<std::optional<std::int64_t>()>;
  /** A function called every turn; it returns true when it did some work. An idle loop calls it every 10 ms. */
  PollerId addPoller(std::function<bool()> poll);
  PollerId addPoller(std::function<bool()> poll, PollWait idleWait);
  void removePoller(PollerId id);

  double frameRate() const { return _frameRate; }
  void setFrameRate(double fps);
  /** The time between two frames, in ms. */
  std::int64_t frameInterval() const;

  /**
   * Asks for a frame at the next tick of the frame rate (a no-op when one is asked for already). Frame
   * listeners that have work on the next frame too (an animation running) ask again each frame; when no
   * one asks, the ticks stop.
   */
  void requestFrame();
  bool frameRequested() const { return _frameTask != 0; }
  /** Frames ticked so far. */
  std::uint64_t framesTicked() const { return _framesTicked; }
  /** Wakes a sleeping loop for a turn; callable from any thread. */
  void wake();

  /** Dispatched on each frame: animations step here. */
  signals::Signal<> sigEnterFrame;
  /** Dispatched after each frame's listeners: the renderer draws here when something changed. */
  signals::Signal<> sigRender;
  /** Application lifecycle: brought to the front, sent to the background, about to exit. */
  signals::Signal<> sigActivate;
  signals::Signal<> sigDeactivate;
  signals::Signal<> sigExit;

  /** One turn without waiting. Returns true when anything happened. */
  bool runOnce();
  /** Turns until `quit()`, waiting for sockets or the next timer when idle. */
  void run();
  void quit() { _quit = true; }
  bool quitting() const { return _quit; }
  /**
   * Turns the loop until pred holds or `limit` of real time has passed; for tests against real
   * sockets. Returns whether pred held.
   */
  bool runUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  void onFrame(std::int64_t due);
  /** How long an idle turn may sleep: until the next timer or poll, at most `limit`. */
  std::int64_t idleWait(std::int64_t limit) const;

  Clock& _clock;
  Scheduler _scheduler;
  asio::io_context _io;
  asio::executor_work_guard<asio::io_context::executor_type> _work;
  struct Poller {
    PollerId id;
    std::function<bool()> poll;
    PollWait idleWait;
  };
  std::vector<Poller> _pollers;
  PollerId _nextPoller = 1;
  double _frameRate;
  TaskId _frameTask = 0;
  /** When the last frame was due (or the frame rate was set): the next one is one interval on. */
  std::int64_t _lastFrameAt = 0;
  std::uint64_t _framesTicked = 0;
  bool _quit = false;
};

}  // namespace platform::runtime
