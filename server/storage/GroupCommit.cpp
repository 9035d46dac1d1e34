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
  if (_phase == Phase::Beginning) {
    // Stopped while the lock was waited for: the storage thread has finished with it; nothing of it is kept.
    if (_database.inTransaction()) (void)_database.endGroup(false);
  }
}

void GroupCommit::submit(Work work, Done done, Undo undo) {
  _waiting.push_back(Request{std::move(work), std::move(done), undo});
  const bool gathered = _phase == Phase::Gathering && _waiting.size() >= _gatherTarget;
  if (_phase != Phase::Idle && !gathered) return;
  // Started on a later turn, so every request read in this turn of the loop joins the group.
  _phase = Phase::Starting;
  asio::post(_io, [this, alive = _alive] {
    if (*alive && _phase == Phase::Starting) start();
  });
}

void GroupCommit::start() {
  _gatherTimer.cancel();
  if (!_broken) {
    Group group = std::move(_waiting);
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
    Group group = std::move(_waiting);
    _waiting.clear();
    _phase = Phase::Starting;  // what the callbacks submit waits for `next`
    tell(group, begun);
    next(group.size());
    return;
  }
  runGroup();
}

void GroupCommit::runGroup() {
  Group group = std::move(_waiting);
  _waiting.clear();
  // The next group is about as large: its requests are gathered without growing the list step by step.
  _waiting.reserve(group.size());
  for (Request& request : group)
    request.outcome = request.undo == Undo::Savepoint ? _database.transaction(request.work) : request.work();
  // Written to the log, not yet synced: its requests hear nothing until a sync begun after this returns.
  const Status committed = _database.endGroup(true);
  const std::size_t size = group.size();
  _phase = Phase::Starting;
  if (committed) {
    ++_committed;
    _unsynced.push_back(std::move(group));
    if (!_syncInFlight) startSync();
  } else {
    tell(group, committed);
  }
  next(size);
}

void GroupCommit::next(std::size_t lastGroupSize) {
  // While a sync runs, one group at most is written ahead of it: more would only cost commits.
  const bool mayRunAhead = _unsynced.empty();
  if (_syncInFlight && (!mayRunAhead || _waiting.size() < lastGroupSize)) {
    // More come while the sync runs; the group begins when it is as large as the last, or when the sync ends.
    _phase = Phase::Gathering;
    _gatherTarget = mayRunAhead ? lastGroupSize : SIZE_MAX;
    return;
  }
  if (_waiting.empty()) {
    _phase = Phase::Idle;
    return;
  }
  _phase = Phase::Starting;
  asio::post(_io, [this, alive = _alive] {
    if (*alive && _phase == Phase::Starting) start();
  });
}

void GroupCommit::startSync() {
  _syncing = std::move(_unsynced);
  _unsynced.clear();
  _syncInFlight = true;
  _syncStarted = std::chrono::steady_clock::now();
  offLoop([this] { return _database.syncLog(); }, &GroupCommit::onSynced);
}

void GroupCommit::onSynced(const Status& synced) {
  _syncInFlight = false;
  _lastSync = std::chrono::steady_clock::now() - _syncStarted;
  if (!synced && _broken) _broken = synced;
  std::vector<Group> durable = std::move(_syncing);
  _syncing.clear();
  // The group written ahead is synced next, while the loop runs the one after it.
  if (!_unsynced.empty()) startSync();
  // What the callbacks submit waits, and joins the requests that came during the sync, in the next group.
  const bool waitingForSync = _phase == Phase::Gathering || _phase == Phase::Idle;
  if (waitingForSync) _phase = Phase::Starting;
  std::size_t count = 0;
  for (Group& group : durable) {
    count += group.size();
    tell(group, synced);
  }
  if (waitingForSync) gather(count);
}

void GroupCommit::gather(std::size_t durableCount) {
  if (_waiting.size() >= durableCount && !_waiting.empty()) {
    start();
    return;
  }
  if (_waiting.empty() && !_syncInFlight) {
    _phase = Phase::Idle;
    return;
  }
  _phase = Phase::Gathering;
  _gatherTarget = std::max<std::size_t>(durableCount, 1);
  _gatherTimer.expires_after(std::min<std::chrono::steady_clock::duration>(_lastSync / 2, kMaxGather));
  _gatherTimer.async_wait([this](std::error_code ec) {
    if (ec || _phase != Phase::Gathering) return;
    if (_waiting.empty()) {
      if (!_syncInFlight) _phase = Phase::Idle;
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
