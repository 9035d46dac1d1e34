/*
 * Keeps the pending calls in a map ordered by due time and then id, so the first entry is the next
 * to run. A second map from id to due time lets cancel rebuild that key, so the two must change
 * together. VirtualClock::advance is here too, stepping the clock from one due time to the next.
 */
#include "platform/runtime/Scheduler.hpp"

namespace platform::runtime {

Scheduler::Scheduler(Clock& clock) : _clock(clock) { _clock.bind(this); }

Scheduler::~Scheduler() { _clock.bind(nullptr); }

TaskId Scheduler::schedule(std::int64_t dueMs, std::function<void()> fn) {
  const TaskId id = _nextId++;
  _tasks.emplace(Key{dueMs, id}, std::move(fn));
  _dueOf.emplace(id, dueMs);
  return id;
}

void Scheduler::cancel(TaskId id) {
  auto it = _dueOf.find(id);
  if (it == _dueOf.end()) return;
  _tasks.erase(Key{it->second, id});
  _dueOf.erase(it);
}

std::optional<std::int64_t> Scheduler::nextDue() const {
  if (_tasks.empty()) return std::nullopt;
  return _tasks.begin()->first.first;
}

int Scheduler::runDue() {
  int ran = 0;
  while (!_tasks.empty() && _tasks.begin()->first.first <= now()) {
    auto node = _tasks.extract(_tasks.begin());
    // Both maps forget the task before its function runs, so the function may schedule or cancel
    // freely, even its own id.
    _dueOf.erase(node.key().second);
    node.mapped()();
    ++ran;
  }
  return ran;
}

void VirtualClock::advance(std::int64_t ms) {
  const std::int64_t target = _now + (ms < 0 ? 0 : ms);
  while (_scheduler) {
    auto due = _scheduler->nextDue();
    if (!due || *due > target) break;
    // At 100, advance(50) with calls due at 120 and 140 runs them at 120 and 140, then stops at
    // 150. An overdue call never moves the clock back.
    if (*due > _now) _now = *due;
    _scheduler->runDue();
  }
  _now = target;
  if (_scheduler) _scheduler->runDue();
}

}  // namespace platform::runtime
