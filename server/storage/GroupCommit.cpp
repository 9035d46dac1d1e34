#include "server/storage/GroupCommit.hpp"

#include <asio/post.hpp>

#include <utility>

namespace server::storage {

using platform::base::Status;

GroupCommit::GroupCommit(asio::io_context& io, Database& database, std::chrono::milliseconds lockWait)
    : _io(io), _database(database), _lockWait(lockWait), _gatherTimer(io) {}

namespace {

/** The longest a group gathers, whatever the commits take. */
constexpr auto kMaxGather = std::chrono::milliseconds(5);

}  // namespace

GroupCommit::~GroupCommit() {
  *_alive = false;
  _storageThread.join();
  if (_phase == Phase::Committing || _phase == Phase::Beginning) {
    // Stopped with a group in flight: the storage thread has finished with it; it is not kept.
    if (_database.inTransaction()) (void)_database.endGroup(false);
  }
}

void GroupCommit::submit(Work work, Done done, Undo undo) {
  _waiting.push_back(Request{std::move(work), std::move(done), undo});
  if (_phase == Phase::Gathering && _waiting.size() >= _gatherTarget) {
    _gatherTimer.cancel();
    start();
    return;
  }
  if (_phase != Phase::Idle) return;
  // Started on a later turn, so every request read in this turn of the loop joins the group.
  _phase = Phase::Starting;
  asio::post(_io, [this, alive = _alive] {
    if (*alive) start();
  });
}

void GroupCommit::start() {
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
    _group = std::move(_waiting);
    _waiting.clear();
    finishGroup(begun);
    return;
  }
  runGroup();
}

void GroupCommit::runGroup() {
  _group = std::move(_waiting);
  _waiting.clear();
  for (Request& request : _group)
    request.outcome = request.undo == Undo::Savepoint ? _database.transaction(request.work) : request.work();
  _phase = Phase::Committing;
  _commitStarted = std::chrono::steady_clock::now();
  offLoop([this] { return _database.endGroup(true); }, &GroupCommit::onCommitted);
}

void GroupCommit::onCommitted(const Status& committed) {
  if (committed) ++_committed;
  _lastCommit = std::chrono::steady_clock::now() - _commitStarted;
  finishGroup(committed);
}

void GroupCommit::finishGroup(const Status& groupStatus) {
  std::vector<Request> group = std::move(_group);
  _group.clear();
  // What the callbacks submit joins the requests that came during the commit, in the next group.
  _phase = Phase::Starting;
  for (Request& request : group) request.done(groupStatus ? request.outcome : groupStatus);
  gather(group.size());
}

void GroupCommit::gather(std::size_t lastGroupSize) {
  if (_waiting.size() >= lastGroupSize) {
    start();
    return;
  }
  _phase = Phase::Gathering;
  _gatherTarget = lastGroupSize;
  _gatherTimer.expires_after(std::min<std::chrono::steady_clock::duration>(_lastCommit / 2, kMaxGather));
  _gatherTimer.async_wait([this](std::error_code ec) {
    if (ec || _phase != Phase::Gathering) return;
    if (_waiting.empty()) {
      _phase = Phase::Idle;
      return;
    }
    start();
  });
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
