#pragma once

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/Result.hpp"
#include "server/storage/Database.hpp"

namespace server::storage {

/**
 * Group commit: the writes of the requests that arrive while a commit is in flight go into the next
 * transaction together, so one sync makes many requests durable, and each request hears its outcome
 * only once everything its outcome may show is durable.
 *
 * Each request's work runs on the loop's thread, in its own savepoint of the group's transaction (a work
 * that fails undoes only its own part), or bare when it keeps itself whole (`Undo::ByTheWork`). The
 * group is committed on the loop too, which only writes it to the log; the log's sync (`Database::syncLog`)
 * runs on a thread of its own, and one sync makes durable every group committed before it began. When a
 * sync ends and groups were committed meanwhile, the next sync begins at once on that thread.
 *
 * When a request hears: one that changed something (a row inserted, updated or deleted, as SQLite counts
 * them) once its group is durable. One that changed nothing may still have seen what is not durable yet:
 * the changes of its group's earlier requests and of every group committed before; it hears once the last
 * of those is durable, or right after its group's commit when all of it is durable already.
 *
 * While a sync runs the loop goes on: it serves whatever needs no storage, and it runs and commits the next
 * group once as many requests wait as the last group held, so the next group's work overlaps this group's
 * sync. Under load a sync's answers bring their clients' next requests back within a fraction of a sync,
 * so after a sync the next group gathers for a while before it begins: until as many requests wait as the
 * sync made durable, or for at most half the time the sync took. A request that comes while nothing is in
 * flight begins a group at once. A prompt one (`Pace::Prompt`, a player waiting on a loading screen) goes at
 * once in a group of its own, ahead of what is gathering, which gathers on as it was.
 * Taking the write lock is tried on the loop without waiting; only a lock held from outside is waited for,
 * on the storage thread, at most `lockWait`; then the waiting requests fail. When the commit fails, every
 * request of the group fails and none of its changes is kept;
 * so it does when a request spoils the group (see `Database::attempt`), and the requests after it do not run. When a sync fails, the requests waiting for
 * it fail, and so does every later request: the disk can no longer be trusted.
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

  /** How soon a request's group begins. */
  enum class Pace {
    /** With the requests that gather while a sync runs. */
    Gathered,
    /** At once, in a group of prompt requests only; it still shares the next sync. */
    Prompt,
  };

  GroupCommit(asio::io_context& io, Database& database, std::chrono::milliseconds lockWait);
  ~GroupCommit();
  GroupCommit(const GroupCommit&) = delete;
  GroupCommit& operator=(const GroupCommit&) = delete;

  void submit(Work work, Done done, Undo undo = Undo::Savepoint, Pace pace = Pace::Gathered);

  /** Groups committed so far. */
  std::uint64_t groupsCommitted() const { return _committed; }
  /** Whether a group is being begun or run, or requests of committed groups wait for a sync. */
  bool busy() const { return _phase != Phase::Idle || !_pending.empty(); }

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
  /** Starts the group on a later turn of the loop, after what this turn has posted. */
  void startSoon();
  void onBegun(const platform::base::Status& begun);
  void runGroup();
  /** The requests of the next group: the prompt ones when there are, else the gathered ones. */
  Group takeWaiting();
  /** What follows a group's commit, or its failure: the next group is started or gathered. */
  void next(std::size_t lastGroupSize);
  /** Asks the sync thread to make every group committed so far durable. */
  void requestSync();
  /** On the sync thread: syncs the log again and again while groups committed since the last sync wait. */
  void syncWhileWanted();
  void onSynced(const platform::base::Status& synced, std::uint64_t covered,
                std::chrono::steady_clock::duration took);
  /** After a sync: begins the next group once as many requests wait as it made durable, or once the gathering time is up. */
  void gather(std::size_t durableCount);
  static void tell(Group& group, const platform::base::Status& groupStatus);
  /** Runs `step` on the storage thread and gives its status to `then` on the loop. */
  void offLoop(std::function<platform::base::Status()> step, void (GroupCommit::*then)(const platform::base::Status&));

  asio::io_context& _io;
  Database& _database;
  std::chrono::milliseconds _lockWait;
  /** Where an outside lock is waited for. */
  asio::thread_pool _storageThread{1};
  /** Where the log is synced. */
  asio::thread_pool _syncThread{1};
  /** Shared with the callbacks posted back to the loop; false once this object is gone. */
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  Phase _phase = Phase::Idle;
  /** Requests waiting for their group: the gathered ones, and the prompt ones, which go first in one of their own. */
  Group _waiting;
  Group _prompt;
  /** How many requests the last gathered group held. */
  std::size_t _lastGatheredSize = 0;
  /** Groups are numbered by their commit; this is the last group's. */
  std::uint64_t _committed = 0;
  /** The last group that changed something, and the last one known durable. */
  std::uint64_t _lastChanged = 0;
  std::uint64_t _durable = 0;
  /** The groups that changed something and are not known durable yet, oldest first. */
  std::deque<std::uint64_t> _notDurable;
  /** Requests of committed groups, by the group whose durability they wait for. */
  std::map<std::uint64_t, Group> _pending;
  /** Once a sync has failed, what every later request hears. */
  platform::base::Status _broken = platform::base::okStatus();
  /** While gathering, how many waiting requests begin the group at once. */
  std::size_t _gatherTarget = 0;
  asio::steady_timer _gatherTimer;
  /** How long the last sync took. */
  std::chrono::steady_clock::duration _lastSync{};

  // Shared with the sync thread, under `_syncMutex`.
  std::mutex _syncMutex;
  /** The group up to which a sync is wanted, and the one up to which the last sync began. */
  std::uint64_t _syncWanted = 0;
  std::uint64_t _syncBegunAt = 0;
  bool _syncing = false;
};

}  // namespace server::storage
