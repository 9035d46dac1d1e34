#include "server/storage/GroupCommit.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <asio/post.hpp>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>

namespace {

using platform::base::Error;
using platform::base::Status;
using server::storage::Database;
using server::storage::GroupCommit;

/** Holds each sync of the log (on the sync thread) until the test lets it through. */
class SyncGate {
 public:
  void pass() {
    std::unique_lock lock(_mutex);
    ++_arrived;
    _changed.notify_all();
    _changed.wait(lock, [&] { return _open || _permits > 0; });
    if (!_open) --_permits;
  }
  void let(int syncs) {
    const std::lock_guard lock(_mutex);
    _permits += syncs;
    _changed.notify_all();
  }
  void open() {
    const std::lock_guard lock(_mutex);
    _open = true;
    _changed.notify_all();
  }
  void close() {
    const std::lock_guard lock(_mutex);
    _open = false;
  }
  int arrived() {
    const std::lock_guard lock(_mutex);
    return _arrived;
  }

 private:
  std::mutex _mutex;
  std::condition_variable _changed;
  int _arrived = 0;
  int _permits = 0;
  bool _open = true;
};

/**
 * A ledger on a database file: each request stores a hand of some credits and adds them to the player's
 * balance, two writes that must be kept together.
 */
class GroupCommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(_dir);
    _db = std::make_unique<Database>(Database::open(_dir / "ledger.sqlite3").value());
    ASSERT_TRUE(_db->exec("CREATE TABLE hands (id INTEGER PRIMARY KEY, credits INTEGER NOT NULL);"
                          "CREATE TABLE balance (v INTEGER NOT NULL); INSERT INTO balance VALUES (0);")
                    .ok());
    _db->setSyncGate([this] { _gate.pass(); });
    _commits = std::make_unique<GroupCommit>(_io, *_db, std::chrono::milliseconds(100));
  }
  void TearDown() override {
    _gate.open();
    _commits.reset();
    _db.reset();
    std::filesystem::remove_all(_dir);
  }

  /** Submits hand `id`; its outcome lands in `_outcomes` once told. */
  void play(int id, int credits = 10, GroupCommit::Pace pace = GroupCommit::Pace::Gathered) {
    _commits->submit(
        [this, id, credits]() -> Status {
          auto hand = _db->prepare("INSERT INTO hands (id, credits) VALUES (?, ?)");
          if (!hand) return hand.error();
          if (auto s = hand->bind(1, id).bind(2, credits).run(); !s) return s;
          auto add = _db->prepare("UPDATE balance SET v = v + ?");
          if (!add) return add.error();
          return add->bind(1, credits).run();
        },
        [this, id](const Status& outcome) {
          _outcomes.emplace_back(id, outcome.ok());
          // Nothing is told before it is durable: the group's transaction is over.
          EXPECT_FALSE(_db->inTransaction());
        },
        GroupCommit::Undo::Savepoint, pace);
  }
  /** Submits a request that reads the balance and changes nothing; told as `_outcomes` entry `id`. */
  void look(int id) {
    _commits->submit(
        [this]() -> Status {
          auto balance = _db->prepare("SELECT v FROM balance");
          if (!balance) return balance.error();
          auto row = balance->step();
          return row ? Status(platform::base::okStatus()) : Status(row.error());
        },
        [this, id](const Status& outcome) { _outcomes.emplace_back(id, outcome.ok()); });
  }
  bool told(int id) const {
    for (const auto& outcome : _outcomes)
      if (outcome.first == id) return true;
    return false;
  }
  /** Runs what the loop has to do until the held sync lets it go on. */
  void runUntilQuiet() {
    _io.restart();
    while (_io.poll() > 0) _io.restart();
  }
  /** Runs the loop until a sync has reached the gate, which holds it. */
  bool runUntilSyncHeld(int arrivals) {
    return runUntil([&] { return _gate.arrived() >= arrivals; });
  }
  /** Hand 1's sync is held, and hand 2's group is committed behind it. */
  bool holdASyncWithAGroupBehindIt() {
    _gate.close();
    play(1);
    if (!runUntilSyncHeld(1)) return false;
    play(2);  // runs ahead of the held sync
    runUntilQuiet();
    return _commits->groupsCommitted() == 2 && !told(2);
  }

  bool runUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
      _io.restart();
      _io.run_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  bool settled() { return !_commits->busy(); }

  std::int64_t single(const char* sql) {
    auto query = _db->prepare(sql);
    EXPECT_TRUE(query.ok());
    EXPECT_TRUE(*query->step());
    return query->columnInt(0);
  }
  /** Every balance equals the sum of its stored hands, and the hands stored are those told success. */
  void expectLedgerHolds() {
    EXPECT_EQ(single("SELECT v FROM balance"), single("SELECT COALESCE(SUM(credits), 0) FROM hands"));
    int told = 0;
    for (const auto& [id, ok] : _outcomes) told += ok ? 1 : 0;
    EXPECT_EQ(single("SELECT COUNT(*) FROM hands"), told);
  }

  SyncGate _gate;
  std::filesystem::path _dir = std::filesystem::temp_directory_path() / ("vp-group-" + std::to_string(::getpid()));
  asio::io_context _io;
  std::unique_ptr<Database> _db;
  std::unique_ptr<GroupCommit> _commits;
  /** Whether each request, by hand id in the order told, was stored. */
  std::vector<std::pair<int, bool>> _outcomes;
  bool stored(int id) const {
    for (auto it = _outcomes.rbegin(); it != _outcomes.rend(); ++it)
      if (it->first == id) return it->second;
    return false;
  }
};

TEST_F(GroupCommitTest, RequestsThatArriveTogetherShareOneCommit) {
  for (int id = 1; id <= 20; ++id) play(id);
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == 20 && settled(); }));
  EXPECT_EQ(_commits->groupsCommitted(), 1u);
  // Requests that come while a commit is in flight go together into the next one.
  play(21);
  _io.restart();
  _io.poll();  // the group of 21 begins and goes to its commit
  for (int id = 22; id <= 30; ++id) play(id);
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == 30 && settled(); }));
  EXPECT_EQ(_commits->groupsCommitted(), 3u);
  expectLedgerHolds();
}

TEST_F(GroupCommitTest, AFailingRequestUndoesOnlyItsOwnChange) {
  play(1);
  play(1);  // the same hand again: its first write breaks the key
  play(2);
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == 3 && settled(); }));
  EXPECT_EQ(_outcomes[0], std::make_pair(1, true));
  EXPECT_EQ(_outcomes[1], std::make_pair(1, false)) << "the second write of hand 1 fails alone";
  EXPECT_TRUE(stored(2));
  EXPECT_EQ(_commits->groupsCommitted(), 1u);
  EXPECT_EQ(single("SELECT v FROM balance"), 20);
  expectLedgerHolds();
}

// A work that keeps itself whole runs without a savepoint of the group's: its own transaction undoes its
// failed part, and the group's other requests are kept.
TEST_F(GroupCommitTest, AWorkThatKeepsItselfWholeUndoesOnlyItsOwnPart) {
  play(1);
  bool undone = false;
  _commits->submit(
      [&]() -> Status {
        undone = !_db->transaction([&]() -> Status {
                       if (auto s = _db->exec("UPDATE balance SET v = v + 1000"); !s) return s;
                       return _db->exec("INSERT INTO hands (id, credits) VALUES (1, 1000)");  // hand 1 is taken
                     })
                      .ok();
        return Status(platform::base::okStatus());
      },
      [this](const Status& outcome) { _outcomes.emplace_back(99, outcome.ok()); }, GroupCommit::Undo::ByTheWork);
  play(2);
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == 3 && settled(); }));
  EXPECT_TRUE(undone);
  EXPECT_EQ(_commits->groupsCommitted(), 1u);
  EXPECT_EQ(single("SELECT v FROM balance"), 20);
  EXPECT_TRUE(stored(1));
  EXPECT_TRUE(stored(2));
}

// Work that checks before it writes runs without a savepoint (`Database::attempt`). Refused before its first
// write, or after writes it undid itself, it fails alone; failing after a write it left, it spoils its
// group: every request of the group fails, those after it do not run, and nothing of the group is kept.
TEST_F(GroupCommitTest, WorkWithoutASavepointFailsAloneUnlessItLeavesAWriteBehind) {
  const auto credit = [this](int id) -> Status {
    if (auto s = _db->exec("UPDATE balance SET v = v + 7"); !s) return s;
    auto hand = _db->prepare("INSERT INTO hands (id, credits) VALUES (?, 7)");
    if (!hand) return hand.error();
    return hand->bind(1, id).run();
  };
  struct Case {
    const char* what;
    std::function<Status(int)> work;
    bool othersKept;
  };
  const std::vector<Case> cases{
      {"refused before writing", [](int) { return Status(Error{3, "refused"}); }, true},
      {"refused after writes it undid",
       [&](int id) {
         return _db->transaction([&] {
           if (auto s = credit(id); !s) return s;
           return Status(Error{3, "refused"});
         });
       },
       true},
      {"failed after a write it left",
       [&](int id) {
         if (auto s = credit(id); !s) return s;
         return Status(Error{3, "failed half-way"});
       },
       false},
  };
  int id = 0;
  for (const Case& c : cases) {
    const int first = ++id;
    play(first);
    const int attempted = ++id;
    bool afterRan = false;
    // As the server's requests are: no savepoint of the group's around the work either.
    _commits->submit([&, attempted] { return _db->attempt([&] { return c.work(attempted); }); },
                     [this, attempted](const Status& outcome) { _outcomes.emplace_back(attempted, outcome.ok()); },
                     GroupCommit::Undo::ByTheWork);
    _commits->submit(
        [&] {
          afterRan = true;
          return Status(platform::base::okStatus());
        },
        [this](const Status&) {});
    const int last = ++id;
    play(last);
    ASSERT_TRUE(runUntil([&] { return _outcomes.size() == static_cast<std::size_t>(id) && settled(); })) << c.what;
    EXPECT_FALSE(stored(attempted)) << c.what;
    EXPECT_EQ(stored(first), c.othersKept) << c.what;
    EXPECT_EQ(stored(last), c.othersKept) << c.what;
    EXPECT_EQ(afterRan, c.othersKept) << c.what;
    expectLedgerHolds();
    EXPECT_FALSE(_db->spoiled()) << c.what;
  }
  play(++id);
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == static_cast<std::size_t>(id) && settled(); }));
  EXPECT_TRUE(stored(id)) << "a group after a spoiled one is kept";
  expectLedgerHolds();
}

// The disk fails at every step of a group in turn: the requests of a failed group all hear the error and
// none of their changes is kept; what was told success is stored once; the ledger always holds.
TEST_F(GroupCommitTest, AFailureAtAnyStepLosesNothingToldAndKeepsNothingUntold) {
  int id = 0;
  for (int step = 0; step < 16; ++step) {
    _db->simulateFaultAfter(step);
    const int first = id + 1;
    for (int i = 0; i < 3; ++i) play(++id);
    ASSERT_TRUE(runUntil([&] { return _outcomes.size() == static_cast<std::size_t>(id) && settled(); })) << step;
    _db->clearFault();
    const bool groupFailed = !stored(first) && !stored(first + 1) && !stored(first + 2);
    const bool groupKept = stored(first) && stored(first + 1) && stored(first + 2);
    // The fault lasts until cleared, so whichever step it hits, the commit fails with it.
    EXPECT_TRUE(groupFailed || groupKept) << step;
    expectLedgerHolds();
  }
  // After the failures the database is sound and takes new groups.
  play(++id);
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == static_cast<std::size_t>(id) && settled(); }));
  EXPECT_TRUE(stored(id));
  expectLedgerHolds();
}

// A sync that fails leaves the disk untrusted (what it dropped may be lost although later syncs succeed):
// the requests it was to make durable hear the failure, and so does every later one.
TEST_F(GroupCommitTest, AFailedSyncFailsItsRequestsAndEveryLaterOne) {
  play(1);
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == 1 && settled(); }));
  EXPECT_TRUE(stored(1));
  _db->simulateSyncFailure(true);
  play(2);
  play(3);
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == 3 && settled(); }));
  EXPECT_FALSE(stored(2));
  EXPECT_FALSE(stored(3));
  _db->simulateSyncFailure(false);
  play(4);
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == 4 && settled(); }));
  EXPECT_FALSE(stored(4));
}

// Another program holding the write lock (a backup, the sqlite3 shell) makes the requests wait a bounded
// time and then fail, while the loop goes on serving everything else.
TEST_F(GroupCommitTest, AnOutsideLockIsWaitedForOffTheLoopAndThenFailsTheRequests) {
  sqlite3* outside = nullptr;
  ASSERT_EQ(sqlite3_open((_dir / "ledger.sqlite3").c_str(), &outside), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(outside, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  play(1);
  int served = 0;
  std::function<void()> serveOther = [&] {
    ++served;
    if (_outcomes.empty()) asio::post(_io, serveOther);
  };
  asio::post(_io, serveOther);
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == 1 && settled(); }));
  EXPECT_FALSE(stored(1));
  EXPECT_GT(served, 100) << "the loop kept turning while the lock was waited for";

  sqlite3_exec(outside, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(outside);
  play(2);
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == 2 && settled(); }));
  EXPECT_TRUE(stored(2));
  expectLedgerHolds();
}

// A request that changed nothing may have read changes not yet durable: those of its group's earlier
// requests and of the groups committed before it. It hears once they are durable, never before.
TEST_F(GroupCommitTest, AnUnchangedRequestWaitsForTheChangesItMayHaveSeen) {
  _gate.close();
  look(100);  // sees only what is durable
  play(1);
  look(101);  // sees hand 1, which waits for its sync
  ASSERT_TRUE(runUntilSyncHeld(1));
  runUntilQuiet();
  EXPECT_TRUE(told(100)) << "it read only durable state: told at its group's commit";
  EXPECT_FALSE(told(1));
  EXPECT_FALSE(told(101));
  // A later group (as large as the last, so it need not wait for the sync) while hand 1's sync is held.
  for (int id = 102; id <= 104; ++id) look(id);
  runUntilQuiet();
  EXPECT_EQ(_commits->groupsCommitted(), 2u);
  EXPECT_FALSE(told(102));
  _gate.open();
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == 6 && settled(); }));
  EXPECT_TRUE(stored(101));
  EXPECT_TRUE(stored(102));
  // Told in an order that never shows a reader before what it read is durable.
  EXPECT_EQ(_outcomes[1].first, 1);
}

TEST_F(GroupCommitTest, AnUnchangedRequestAfterOnlyDurableChangesIsToldWithoutASync) {
  play(1);
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == 1 && settled(); }));
  const int syncs = _gate.arrived();
  _gate.close();  // a sync now would hold the answer
  look(100);
  ASSERT_TRUE(runUntil([&] { return told(100) && settled(); }));
  EXPECT_TRUE(stored(100));
  EXPECT_EQ(_gate.arrived(), syncs) << "no sync began for it";
}

TEST_F(GroupCommitTest, AnUnchangedRequestWaitingForASyncThatFailsHearsTheFailure) {
  _gate.close();
  play(1);
  ASSERT_TRUE(runUntilSyncHeld(1));
  look(100);
  runUntilQuiet();
  _db->simulateSyncFailure(true);
  _gate.open();
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == 2 && settled(); }));
  EXPECT_FALSE(stored(1));
  EXPECT_FALSE(stored(100)) << "what it read may be lost";
}

// Groups committed while a sync runs are made durable by the next sync, which begins as soon as that one
// ends; their requests hear nothing from the sync that was running when they were committed.
TEST_F(GroupCommitTest, AGroupCommittedDuringASyncWaitsForTheNextOne) {
  ASSERT_TRUE(holdASyncWithAGroupBehindIt());
  _gate.let(1);
  ASSERT_TRUE(runUntil([&] { return told(1); }));
  ASSERT_TRUE(runUntilSyncHeld(2)) << "the next sync began without the loop asking";
  runUntilQuiet();
  EXPECT_FALSE(told(2));
  _gate.let(1);
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == 2 && settled(); }));
  EXPECT_TRUE(stored(2));
  expectLedgerHolds();
}

// While one group is synced and one more waits behind it, the gathered requests wait for the sync; a prompt
// request goes at once in a group of its own and shares the next sync.
TEST_F(GroupCommitTest, APromptRequestDoesNotWaitForTheGathering) {
  ASSERT_TRUE(holdASyncWithAGroupBehindIt());
  play(3);  // gathers until the sync ends
  runUntilQuiet();
  EXPECT_EQ(_commits->groupsCommitted(), 2u);
  play(4, 10, GroupCommit::Pace::Prompt);
  runUntilQuiet();
  EXPECT_EQ(_commits->groupsCommitted(), 3u);
  EXPECT_EQ(single("SELECT COUNT(*) FROM hands WHERE id = 3"), 0) << "the gathered one still waits";
  _gate.open();
  ASSERT_TRUE(runUntil([&] { return _outcomes.size() == 4 && settled(); }));
  EXPECT_EQ(_commits->groupsCommitted(), 4u);
  expectLedgerHolds();
}

}  // namespace
