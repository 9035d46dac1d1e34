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
 * that fails undoes only its own part), or bare when it keeps itself whole (`Undo::ByTheWork`). Taking the write lock and the commit with its sync run on a
 * thread of their own: while they run the loop serves whatever needs no storage, and requests that need
 * it wait for the next group. Under load a group's answers bring their clients' next requests back within
 * a fraction of a sync, so the next group gathers for a while before it begins: until as many requests
 * wait as the last group held, or for at most half the time the last commit took. A request that comes
 * to an idle group commit begins a group at once. A lock held from outside is waited for at most `lockWait`; then the
 * waiting requests fail. When the commit fails, every request of the group fails and none of its
 * changes is kept.
 *
 * While a group is open or in flight only the group commit may touch the database.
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
  /** Whether a group is being begun, run or committed. */
  bool busy() const { return _phase != Phase::Idle; }

 private:
  enum class Phase { Idle, Starting, Gathering, Beginning, Committing };
  struct Request {
    Work work;
    Done done;
    Undo undo = Undo::Savepoint;
    platform::base::Status outcome = platform::base::okStatus();
  };

  void start();
  void onBegun(const platform::base::Status& begun);
  void runGroup();
  void onCommitted(const platform::base::Status& committed);
  void finishGroup(const platform::base::Status& groupStatus);
  /** After a group: begins the next once enough requests wait, or once the gathering time is up. */
  void gather(std::size_t lastGroupSize);
  /** Runs `step` on the storage thread and gives its status to `then` on the loop. */
  void offLoop(std::function<platform::base::Status()> step, void (GroupCommit::*then)(const platform::base::Status&));

  asio::io_context& _io;
  Database& _database;
  std::chrono::milliseconds _lockWait;
  asio::thread_pool _storageThread{1};
  /** Shared with the callbacks posted back to the loop; false once this object is gone. */
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  Phase _phase = Phase::Idle;
  std::vector<Request> _waiting;
  std::vector<Request> _group;
  asio::steady_timer _gatherTimer;
  /** While gathering, how many waiting requests begin the group at once. */
  std::size_t _gatherTarget = 0;
  /** How long the last commit (with its sync) took. */
  std::chrono::steady_clock::duration _lastCommit{};
  std::chrono::steady_clock::time_point _commitStarted{};
  std::uint64_t _committed = 0;
};

}  // namespace server::storage
