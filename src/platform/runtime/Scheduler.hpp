#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "platform/runtime/Clock.hpp"

namespace platform::runtime {

/** Identifies one scheduled call; 0 is never used. */
using TaskId = std::uint64_t;

/**
 * Calls functions at given times of its clock. Calls due at the same time run in the order they were
 * scheduled. Only `runDue` calls them, on the loop's thread.
 */
class Scheduler {
 public:
  explicit Scheduler(Clock& clock);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  Clock& clock() const { return _clock; }
  std::int64_t now() const { return _clock.now(); }

  TaskId schedule(std::int64_t dueMs, std::function<void()> fn);
  TaskId scheduleIn(std::int64_t delayMs, std::function<void()> fn) {
    return schedule(now() + (delayMs < 0 ? 0 : delayMs), std::move(fn));
  }
  /** Cancels a call that has not run yet; harmless for an id that ran or was cancelled. */
  void cancel(TaskId id);
  bool pending(TaskId id) const { return _dueOf.contains(id); }

  std::optional<std::int64_t> nextDue() const;
  /** Runs every call due by now, including those that become due while it runs. Returns how many ran. */
  int runDue();

 private:
  using Key = std::pair<std::int64_t, TaskId>;
  Clock& _clock;
  std::map<Key, std::function<void()>> _tasks;
  std::map<TaskId, std::int64_t> _dueOf;
  TaskId _nextId = 1;
};

}  // namespace platform::runtime
