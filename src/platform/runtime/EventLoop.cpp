#include "platform/runtime/EventLoop.hpp"

#include <algorithm>
#include <asio/post.hpp>
#include <cmath>
#include <thread>

namespace platform::runtime {

namespace {
// An idle loop with nothing due still turns this often: a safety net, not a tick anything relies on.
constexpr std::int64_t kLongestSleepMs = 1000;
// The default poller's sleep, and the longest on a virtual clock (its timers are due in no real time).
constexpr std::int64_t kPollMs = 10;
}  // namespace

EventLoop::EventLoop(Clock& clock, double frameRate)
    : _clock(clock), _scheduler(clock), _work(asio::make_work_guard(_io)), _frameRate(frameRate) {
  _lastFrameAt = _clock.now();
}

EventLoop::~EventLoop() {
  _scheduler.cancel(_frameTask);
  _work.reset();
}

PollerId EventLoop::addPoller(std::function<bool()> poll) {
  return addPoller(std::move(poll), [] { return std::optional<std::int64_t>(kPollMs); });
}

PollerId EventLoop::addPoller(std::function<bool()> poll, PollWait idleWait) {
  const PollerId id = _nextPoller++;
  _pollers.push_back({id, std::move(poll), std::move(idleWait)});
  return id;
}

void EventLoop::removePoller(PollerId id) {
  std::erase_if(_pollers, [id](const Poller& p) { return p.id == id; });
}

void EventLoop::setFrameRate(double fps) {
  _frameRate = std::clamp(fps, 1.0, 240.0);
  const bool ticking = _frameTask != 0;
  _scheduler.cancel(_frameTask);
  _frameTask = 0;
  _lastFrameAt = _clock.now();
  if (ticking) requestFrame();
}

std::int64_t EventLoop::frameInterval() const { return std::max<std::int64_t>(std::llround(1000.0 / _frameRate), 1); }

void EventLoop::requestFrame() {
  if (_frameTask) return;
  const std::int64_t interval = frameInterval(), now = _clock.now();
  std::int64_t due = _lastFrameAt + interval;
  // After a still spell: on a virtual clock the next tick of the frame rate after now, as if it had
  // ticked all along; on the real clock at once (a loop that fell behind skips the missed frames too).
  if (_clock.isVirtual() && due <= now) due += ((now - due) / interval + 1) * interval;
  if (!_clock.isVirtual() && due < now) due = now;
  _frameTask = _scheduler.schedule(due, [this, due] { onFrame(due); });
}

void EventLoop::onFrame(std::int64_t due) {
  _frameTask = 0;
  _lastFrameAt = due;
  ++_framesTicked;
  sigEnterFrame.dispatch();
  sigRender.dispatch();
}

void EventLoop::wake() {
  asio::post(_io, [] {});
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

std::int64_t EventLoop::idleWait(std::int64_t limit) const {
  std::int64_t wait = limit;
  for (const auto& p : _pollers)
    if (auto w = p.idleWait ? p.idleWait() : std::nullopt) wait = std::min(wait, *w);
  if (auto due = _scheduler.nextDue()) wait = std::min(wait, *due - _clock.now());
  return std::max<std::int64_t>(wait, 0);
}

void EventLoop::run() {
  _quit = false;
  while (!_quit) {
    if (runOnce()) continue;
    // Idle: sleep until a socket or `wake` stirs, the next timer is due, or a poller must look again.
    const std::int64_t wait = idleWait(_clock.isVirtual() ? kPollMs : kLongestSleepMs);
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
