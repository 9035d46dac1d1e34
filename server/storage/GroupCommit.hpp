#pragma once

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Result.hpp"
#include "server/storage/Database.hpp"

namespace server::storage {

/**
 * Group commit: the writes of the requests that arrive while a commit is in flight go into the next
 * transaction together, so one sync makes many requests durable, and each request hears its outcome
 * only once the transaction holding its change is durable.
 *
 * Each request's work runs on the loop's thread, in its own savepoint of the group's transaction (a work
 * that fails undoes only its own part), or bare when it keeps itself whole (`Undo::ByTheWork`). The
 * group is committed on the loop too, which only writes it to the log; the log's sync (`Database::syncLog`)
 * runs on a thread of its own, and one sync makes durable every group committed before it began. While a
 * sync runs the loop goes on: it serves whatever needs no storage, and it runs and commits the next group
 * once as many requests wait as the last group held, so the next group's work overlaps this group's sync.
 * Under load a sync's answers bring their clients' next requests back within a fraction of a sync, so
 * after a sync the next group gathers for a while before it begins: until as many requests wait as the
 * sync made durable, or for at most half the time the sync took. A request that comes while nothing is in flight begins a group at once.
 * Taking the write lock is tried on the loop without waiting; only a lock held from outside is waited for,
 * on the storage thread, at most `lockWait`; then the waiting requests fail. When the commit fails, every
 * request of the group fails and none of its changes is kept. When a sync fails, the requests of the
 * groups it was to make durable fail, and so does every later request: the disk can no longer be trusted.
 *
 * While a group is open only the group commit may touch the database.
 */
class GroupCommit {
 public:
  /** A request's change; its error undoes it (and is what its `Done` hears). */
  using Work = std::function<platform::base::Status()>;
  /** Told on the loop once the change is durable (success) or lost (the error). */
  using Done = std::function<void(const platform::base::Status&)>;
  /** How a request's failed work is undone. */
  enum class Undo {
    /** The group runs the work in a savepoint of its own, rolled back when the work fails. */
    Savepoint,
    /**
     * The work keeps its change whole itself (in its own `Database::transaction`) and tells its failure
     * through its own result, never through its status: the group adds no savepoint around it.
     */
    ByTheWork,
  };

  GroupCommit(asio::io_context& io, Database& database, std::chrono::milliseconds lockWait);
  ~GroupCommit();
  GroupCommit(const GroupCommit&) = delete;
  GroupCommit& operator=(const GroupCommit&) = delete;

  void submit(Work work, Done done, Undo undo = Undo::Savepoint);

  /** Groups committed so far. */
  std::uint64_t groupsCommitted() const { return _committed; }
  /** Whether a group is being begun or run, or committed groups wait for their sync. */
  bool busy() const { return _phase != Phase::Idle || _syncInFlight || !_unsynced.empty(); }

 private:
  enum class Phase { Idle, Starting, Gathering, Beginning };
  struct Request {
    Work work;
    Done done;
    Undo undo = Undo::Savepoint;
    platform::base::Status outcome = platform::base::okStatus();
  };
  using Group = std::vector<Request>;

  void start();
  void onBegun(const platform::base::Status& begun);
  void runGroup();
  /** What follows a group's commit, or its failure: the next group is started or gathered. */
  void next(std::size_t lastGroupSize);
  void startSync();
  void onSynced(const platform::base::Status& synced);
  /** After a sync: begins the next group once as many requests wait as it made durable, or once the gathering time is up. */
  void gather(std::size_t durableCount);
  static void tell(Group& group, const platform::base::Status& groupStatus);
  /** Runs `step` on the storage thread and gives its status to `then` on the loop. */
  void offLoop(std::function<platform::base::Status()> step, void (GroupCommit::*then)(const platform::base::Status&));

  asio::io_context& _io;
  Database& _database;
  std::chrono::milliseconds _lockWait;
  asio::thread_pool _storageThread{1};
  /** Shared with the callbacks posted back to the loop; false once this object is gone. */
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  Phase _phase = Phase::Idle;
  Group _waiting;
  /** Committed groups the sync in flight does not cover; the next sync makes them durable. */
  std::vector<Group> _unsynced;
  /** Those the sync in flight makes durable. */
  std::vector<Group> _syncing;
  bool _syncInFlight = false;
  /** Once a sync has failed, what every later request hears. */
  platform::base::Status _broken = platform::base::okStatus();
  /** While gathering, how many waiting requests begin the group at once. */
  std::size_t _gatherTarget = 0;
  asio::steady_timer _gatherTimer;
  /** How long the last sync took. */
  std::chrono::steady_clock::duration _lastSync{};
  std::chrono::steady_clock::time_point _syncStarted{};
  std::uint64_t _committed = 0;
};

}  // namespace server::storage
