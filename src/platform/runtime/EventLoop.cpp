#include "platform/runtime/EventLoop.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

namespace platform::runtime {

EventLoop::EventLoop(Clock& clock, double frameRate)
    : _clock(clock), _scheduler(clock), _work(asio::make_work_guard(_io)), _frameRate(frameRate) {
  _nextFrameAt = _clock.now();
  armFrame();
}

EventLoop::~EventLoop() {
  _scheduler.cancel(_frameTask);
  _work.reset();
}

PollerId EventLoop::addPoller(std::function<bool()> poll) {
  const PollerId id = _nextPoller++;
  _pollers.push_back({id, std::move(poll)});
  return id;
}

void EventLoop::removePoller(PollerId id) {
  std::erase_if(_pollers, [id](const Poller& p) { return p.id == id; });
}

void EventLoop::setFrameRate(double fps) {
  _frameRate = std::clamp(fps, 1.0, 240.0);
  _scheduler.cancel(_frameTask);
  _nextFrameAt = _clock.now();
  armFrame();
}

void EventLoop::armFrame() {
  const auto interval = static_cast<std::int64_t>(std::llround(1000.0 / _frameRate));
  _nextFrameAt += std::max<std::int64_t>(interval, 1);
  // A loop that fell far behind (a long stall) skips the missed frames rather than replaying them.
  if (!_clock.isVirtual() && _nextFrameAt < _clock.now()) _nextFrameAt = _clock.now();
  _frameTask = _scheduler.schedule(_nextFrameAt, [this] { onFrame(); });
}

void EventLoop::onFrame() {
  armFrame();
  sigEnterFrame.dispatch();
  sigRender.dispatch();
}

bool EventLoop::runOnce() {
  bool busy = false;
  // Pollers may add or remove pollers; iterate over a copy of the ids.
  std::vector<PollerId> ids;
  ids.reserve(_pollers.size());
  for (const auto& p : _pollers) ids.push_back(p.id);
  for (PollerId id : ids) {
    auto it = std::find_if(_pollers.begin(), _pollers.end(), [id](const Poller& p) { return p.id == id; });
    if (it == _pollers.end()) continue;
    auto poll = it->poll;  // the poller may remove itself
    busy = poll() || busy;
  }
  busy = _io.poll() > 0 || busy;
  busy = _scheduler.runDue() > 0 || busy;
  return busy;
}

void EventLoop::run() {
  _quit = false;
  while (!_quit) {
    if (runOnce()) continue;
    // Idle: wait for socket activity, but no longer than the next timer (and a short slice, so
    // input and transfers are polled often enough).
    std::int64_t wait = 10;
    if (auto due = _scheduler.nextDue()) wait = std::clamp<std::int64_t>(*due - _clock.now(), 0, wait);
    if (wait > 0) {
      if (_io.run_one_for(std::chrono::milliseconds(wait)) == 0 && _clock.isVirtual()) std::this_thread::yield();
    }
  }
  sigExit.dispatch();
}

bool EventLoop::runUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (!runOnce()) _io.run_one_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace platform::runtime
