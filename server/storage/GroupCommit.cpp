#include "server/storage/GroupCommit.hpp"

#include <asio/post.hpp>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace server::storage {

using platform::base::Status;

GroupCommit::GroupCommit(asio::io_context& io, Database& database, std::chrono::milliseconds lockWait)
    : _io(io), _database(database), _lockWait(lockWait), _gatherTimer(io) {}

namespace {

/** The longest a group gathers, whatever the syncs take. */
constexpr auto kMaxGather = std::chrono::milliseconds(5);

}  // namespace

GroupCommit::~GroupCommit() {
  *_alive = false;
  _storageThread.join();
  // No group is committed any more, so the syncs still wanted end soon.
  _syncThread.join();
  if (_phase == Phase::Beginning) {
    // Stopped while the lock was waited for: the storage thread has finished with it; nothing of it is kept.
    if (_database.inTransaction()) (void)_database.endGroup(false);
  }
}

void GroupCommit::submit(Work work, Done done, Undo undo, Pace pace) {
  Request request{std::move(work), std::move(done), undo};
  if (pace == Pace::Prompt) {
    _prompt.push_back(std::move(request));
  } else {
    _waiting.push_back(std::move(request));
  }
  const bool gathered = _phase == Phase::Gathering && (pace == Pace::Prompt || _waiting.size() >= _gatherTarget);
  if (_phase != Phase::Idle && !gathered) return;
  // Every request read in this turn of the loop joins the group.
  startSoon();
}

void GroupCommit::startSoon() {
  _phase = Phase::Starting;
  asio::post(_io, [this, alive = _alive] {
    if (*alive && _phase == Phase::Starting) start();
  });
}

GroupCommit::Group GroupCommit::takeWaiting() {
  Group& taken = _prompt.empty() ? _waiting : _prompt;
  Group group = std::move(taken);
  taken.clear();
  // The next group is about as large: its requests are gathered without growing the list step by step.
  if (&taken == &_waiting) _waiting.reserve(group.size());
  return group;
}

void GroupCommit::start() {
  _gatherTimer.cancel();
  if (!_broken) {
    Group group = std::move(_prompt);
    _prompt.clear();
    group.insert(group.end(), std::make_move_iterator(_waiting.begin()), std::make_move_iterator(_waiting.end()));
    _waiting.clear();
    _phase = Phase::Idle;
    tell(group, _broken);
    return;
  }
  // Taking the lock without waiting costs no trip to the storage thread; only a held lock is waited for there.
  _phase = Phase::Beginning;
  if (_database.beginGroup(std::chrono::milliseconds(0))) {
    runGroup();
    return;
  }
  const auto wait = _lockWait;
  offLoop([this, wait] { return _database.beginGroup(wait); }, &GroupCommit::onBegun);
}

void GroupCommit::onBegun(const Status& begun) {
  if (!begun) {
    Group group = takeWaiting();
    _phase = Phase::Starting;  // what the callbacks submit waits for `next`
    tell(group, begun);
    next(group.size());
    return;
  }
  runGroup();
}

void GroupCommit::runGroup() {
  const bool prompt = !_prompt.empty();
  Group group = takeWaiting();
  const std::uint64_t number = _committed + 1;
  bool changed = false;
  // By request, the group whose durability its outcome waits for.
  std::vector<std::uint64_t> waitsFor;
  waitsFor.reserve(group.size());
  for (Request& request : group) {
    const std::int64_t before = _database.totalChanges();
    request.outcome = request.undo == Undo::Savepoint ? _database.transaction(request.work) : request.work();
    changed = changed || _database.totalChanges() != before;
    // What it may have seen and is not durable yet: its group's changes so far, else those of earlier groups.
    waitsFor.push_back(changed ? number : _lastChanged);
    // A request left a failure half-written: the group cannot commit, so the rest need not run.
    if (_database.spoiled()) break;
  }
  // Written to the log, not yet synced: the requests that changed something hear nothing until a sync begun after this returns.
  const Status committed = _database.endGroup(true);
  // A prompt group leaves the gathered requests gathering as they were.
  if (!prompt) _lastGatheredSize = group.size();
  _phase = Phase::Starting;
  if (!committed || !_broken) {
    // A sync failed while the group ran: the disk is no longer trusted, whatever the group did.
    tell(group, committed ? _broken : committed);
    next(_lastGatheredSize);
    return;
  }
  _committed = number;
  if (changed) {
    _lastChanged = number;
    _notDurable.push_back(number);
    requestSync();
  }
  Group ready;
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (waitsFor[i] <= _durable) {
      ready.push_back(std::move(group[i]));
    } else {
      _pending[waitsFor[i]].push_back(std::move(group[i]));
    }
  }
  tell(ready, committed);
  next(_lastGatheredSize);
}

void GroupCommit::next(std::size_t lastGroupSize) {
  // While a sync runs, one group at most is written ahead of it: more would only cost commits.
  const bool syncInFlight = !_notDurable.empty();
  const bool mayRunAhead = _notDurable.size() <= 1;
  if (syncInFlight && _prompt.empty() && (!mayRunAhead || _waiting.size() < lastGroupSize)) {
    // More come while the sync runs; the group begins when it is as large as the last, or when the sync ends.
    _phase = Phase::Gathering;
    _gatherTarget = mayRunAhead ? lastGroupSize : SIZE_MAX;
    return;
  }
  if (_waiting.empty() && _prompt.empty()) {
    _phase = Phase::Idle;
    return;
  }
  startSoon();
}

void GroupCommit::requestSync() {
  const std::lock_guard lock(_syncMutex);
  _syncWanted = _committed;
  if (_syncing) return;  // the running sync goes on to this one
  _syncing = true;
  asio::post(_syncThread, [this] { syncWhileWanted(); });
}

void GroupCommit::syncWhileWanted() {
  for (;;) {
    std::uint64_t covered = 0;
    {
      const std::lock_guard lock(_syncMutex);
      if (_syncWanted <= _syncBegunAt) {
        _syncing = false;
        return;
      }
      // Every group up to this one returned from its commit before the sync begins, so the sync covers it.
      covered = _syncBegunAt = _syncWanted;
    }
    const auto began = std::chrono::steady_clock::now();
    Status synced = _database.syncLog();
    const auto took = std::chrono::steady_clock::now() - began;
    asio::post(_io, [this, alive = _alive, synced = std::move(synced), covered, took] {
      if (*alive) onSynced(synced, covered, took);
    });
  }
}

void GroupCommit::onSynced(const Status& synced, std::uint64_t covered, std::chrono::steady_clock::duration took) {
  _lastSync = took;
  if (!synced && _broken) _broken = synced;
  if (_broken) {
    _durable = std::max(_durable, covered);
    while (!_notDurable.empty() && _notDurable.front() <= _durable) _notDurable.pop_front();
  } else {
    _notDurable.clear();  // nothing will be durable any more
  }
  // Once the disk is untrusted, every waiting request hears the failure.
  const auto end = _broken ? _pending.upper_bound(_durable) : _pending.end();
  std::vector<Group> told;
  for (auto it = _pending.begin(); it != end; it = _pending.erase(it)) told.push_back(std::move(it->second));
  // What the callbacks submit waits, and joins the requests that came during the sync, in the next group.
  const bool waitingForSync = _phase == Phase::Gathering || _phase == Phase::Idle;
  if (waitingForSync) _phase = Phase::Starting;
  std::size_t count = 0;
  for (Group& group : told) {
    count += group.size();
    tell(group, _broken);
  }
  if (waitingForSync) gather(count);
}

void GroupCommit::gather(std::size_t durableCount) {
  if (!_prompt.empty() || (!_waiting.empty() && _waiting.size() >= durableCount)) {
    // After the answers just told have been handed to their sockets, not before.
    startSoon();
    return;
  }
  if (_waiting.empty() && _notDurable.empty()) {
    _phase = Phase::Idle;
    return;
  }
  _phase = Phase::Gathering;
  _gatherTarget = std::max<std::size_t>(durableCount, 1);
  _gatherTimer.expires_after(std::min<std::chrono::steady_clock::duration>(_lastSync / 2, kMaxGather));
  _gatherTimer.async_wait([this](std::error_code ec) {
    if (ec || _phase != Phase::Gathering) return;
    if (_waiting.empty()) {
      if (_notDurable.empty()) _phase = Phase::Idle;
      return;
    }
    start();
  });
}

void GroupCommit::tell(Group& group, const Status& groupStatus) {
  for (Request& request : group) request.done(groupStatus ? request.outcome : groupStatus);
}

void GroupCommit::offLoop(std::function<Status()> step, void (GroupCommit::*then)(const Status&)) {
  asio::post(_storageThread, [this, step = std::move(step), then, alive = _alive] {
    Status status = step();
    asio::post(_io, [this, then, alive, status = std::move(status)] {
      if (*alive) (this->*then)(status);
    });
  });
}

}  // namespace server::storage
