#include "server/storage/GroupCommit.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <asio/post.hpp>
#include <chrono>
#include <filesystem>
#include <optional>

namespace {

using platform::base::Error;
using platform::base::Status;
using server::storage::Database;
using server::storage::GroupCommit;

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
    _commits = std::make_unique<GroupCommit>(_io, *_db, std::chrono::milliseconds(100));
  }
  void TearDown() override {
    _commits.reset();
    _db.reset();
    std::filesystem::remove_all(_dir);
  }

  /** Submits hand `id`; its outcome lands in `_outcomes` once told. */
  void play(int id, int credits = 10) {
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
        });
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

}  // namespace
