/*
 * Checks the database wrapper's transactions, statement reuse, text binding, error reporting and
 * file handling. Most tests use a fixture that gives each one a fresh in-memory table; the last
 * two open real files, since reopening and permissions need a disk. Work is passed to a
 * transaction as a callable returning a status, and the tests then compare that status with the
 * rows left and with whether a transaction is still open. Compiled statements are followed through
 * the count of those kept for reuse.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "server/storage/Database.hpp"

namespace {

using platform::base::Error;
using platform::base::Status;
using server::storage::Database;

class DatabaseTest : public ::testing::Test {
 public:
  void SetUp() override {
    auto opened = Database::openInMemory();
    ASSERT_TRUE(opened.ok());
    _db = std::make_unique<Database>(std::move(*opened));
    // The primary key on k lets a test provoke a constraint failure by inserting the same key
    // twice. A fatal failure here keeps the test body from running.
    ASSERT_TRUE(_db->exec("CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER NOT NULL)").ok());
  }

  Status insert(const std::string& key, std::int64_t value) {
    auto statement = _db->prepare("INSERT INTO t (k, v) VALUES (?, ?)");
    // A failed prepare is handed back as a status, so a transaction around this call sees it like
    // a failed insert.
    if (!statement) return statement.error();
    return statement->bind(1, key).bind(2, value).run();
  }

  int count() {
    auto statement = _db->prepare("SELECT COUNT(*) FROM t");
    EXPECT_TRUE(statement.ok());
    // A row must be stepped to before its columns are read. COUNT(*) gives one row even for an
    // empty table, so zero comes back as a value.
    EXPECT_TRUE(*statement->step());
    return static_cast<int>(statement->columnInt(0));
  }

  std::unique_ptr<Database> _db;
};

TEST_F(DatabaseTest, CommitsWorkThatSucceeds) {
  ASSERT_TRUE(_db->transaction([&] {
                   if (auto s = insert("a", 1); !s) return s;
                   return insert("b", 2);
                 })
                  .ok());
  EXPECT_EQ(count(), 2);
  EXPECT_FALSE(_db->inTransaction());
}

// Each way a transaction can break half-way leaves nothing of it behind.
TEST_F(DatabaseTest, AppliesNothingWhenTheWorkFailsHalfWay) {
  struct Case {
    const char* name;
    std::function<Status(DatabaseTest&)> secondStep;
  };
  const std::vector<Case> cases{{"the work reports an error",
                                 [](DatabaseTest&) -> Status {
                                   return Error{16, "no open hand"};
                                 }},
                                {"a constraint fails", [](DatabaseTest& t) { return t.insert("a", 9); }},
                                {"the disk fails", [](DatabaseTest& t) {
                                   // Set after "a" has gone in, so the fault meets a transaction
                                   // that already holds a write. It is cleared only once the
                                   // transaction has returned, so the undoing happens with the
                                   // fault still set.
                                   t._db->simulateFaultAfter(0);
                                   return t.insert("c", 3);
                                 }}};
  for (const Case& c : cases) {
    // The count is expected to be 0 after each case, so a row left by one case must not reach the
    // next.
    ASSERT_TRUE(_db->exec("DELETE FROM t").ok());
    const Status status = _db->transaction([&] {
      // Gives every case a write to undo. It also takes the key "a", which makes the second case's
      // insert of ("a", 9) break the primary key.
      if (auto s = insert("a", 1); !s) return s;
      return c.secondStep(*this);
    });
    // Must come before count(), which runs a query of its own on the same database.
    _db->clearFault();
    EXPECT_FALSE(status.ok()) << c.name;
    EXPECT_EQ(count(), 0) << c.name;
    EXPECT_FALSE(_db->inTransaction()) << c.name;
  }
}

TEST_F(DatabaseTest, TheWorksOwnErrorComesBack) {
  const Status status = _db->transaction([] { return Status(Error{14, "not enough credits"}); });
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().code, 14);
  EXPECT_EQ(status.error().message, "not enough credits");
}

TEST_F(DatabaseTest, ANestedFailureUndoesOnlyItsOwnPart) {
  ASSERT_TRUE(_db->transaction([&] {
                   if (auto s = insert("outer", 1); !s) return s;
                   // The inner failure is swallowed here and the outer work returns success. Two
                   // rows were written, "inner" is undone and "outer" is committed, so the count
                   // is 1.
                   EXPECT_FALSE(_db->transaction([&] {
                                     if (auto s = insert("inner", 2); !s) return s;
                                     return Status(Error{3, "refused"});
                                   })
                                    .ok());
                   return platform::base::okStatus();
                 })
                  .ok());
  EXPECT_EQ(count(), 1);
}

// Work run by `attempt` has no savepoint: a failure it leaves half-written keeps the transaction around it
// from committing, unless a savepoint around the work is rolled back.
TEST_F(DatabaseTest, AFailureLeftHalfWrittenWithoutASavepointKeepsItsTransactionFromCommitting) {
  // Writes one row and then reports an error without removing it, which is the half-written state
  // the cases below build on.
  const auto halfWritten = [&](const std::string& key) {
    return _db->attempt([&] {
      if (auto s = insert(key, 1); !s) return s;
      return Status(Error{3, "failed half-way"});
    });
  };
  EXPECT_FALSE(halfWritten("alone").ok()) << "outside a transaction it is one of its own";
  EXPECT_EQ(count(), 0);

  // Both "outer" and "inner" are written and the work returns success, yet the transaction must
  // fail and leave 0 rows.
  const Status spoiled = _db->transaction([&] {
    if (auto s = insert("outer", 1); !s) return s;
    EXPECT_FALSE(halfWritten("inner").ok());
    return platform::base::okStatus();  // the caller goes on as if the failure were undone
  });
  EXPECT_FALSE(spoiled.ok());
  EXPECT_EQ(count(), 0);
  // The spoiled mark ends with the transaction it belonged to; otherwise the next one would start
  // out unable to commit.
  EXPECT_FALSE(_db->spoiled());

  ASSERT_TRUE(_db->transaction([&] {
                   if (auto s = insert("outer", 1); !s) return s;
                   // The nested transaction passes on the error from halfWritten, so its rollback
                   // removes "inner" and the outer commit keeps 1 row.
                   EXPECT_FALSE(_db->transaction([&] { return halfWritten("inner"); }).ok());
                   EXPECT_FALSE(_db->spoiled()) << "the savepoint around it undid what it left";
                   return platform::base::okStatus();
                 })
                  .ok());
  EXPECT_EQ(count(), 1);
}

TEST_F(DatabaseTest, HostileTextIsStoredAsData) {
  // Spliced into the SQL, the quote would end the literal and the rest would run as a statement.
  // Finding the row again by the same text shows that it was stored unchanged.
  const std::string hostile = "x'); DROP TABLE t; --\xc3\xa9";
  ASSERT_TRUE(insert(hostile, 7).ok());
  auto statement = _db->prepare("SELECT v FROM t WHERE k = ?");
  ASSERT_TRUE(statement.ok());
  statement->bind(1, hostile);
  ASSERT_TRUE(*statement->step());
  EXPECT_EQ(statement->columnInt(0), 7);
}

// Statements are compiled once and reused; a reused one starts clean, and two of the same SQL can be
// open at once (a lookup inside a loop over the same query).
TEST_F(DatabaseTest, KeepsStatementsCompiledAndStartsEachUseClean) {
  ASSERT_TRUE(insert("a", 1).ok());
  ASSERT_TRUE(insert("b", 2).ok());
  // The insert is already among the kept statements, so three transactions add just BEGIN and
  // COMMIT, not two for each round.
  const std::size_t kept = _db->preparedCount();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(_db->transaction([&] { return insert("c" + std::to_string(i), i); }).ok());
  EXPECT_EQ(_db->preparedCount(), kept + 2) << "the insert, BEGIN and COMMIT are kept, not compiled again";

  auto outer = _db->prepare("SELECT v FROM t WHERE k = ?");
  ASSERT_TRUE(outer.ok());
  outer->bind(1, "a");
  // Leaves outer standing on its row, so the inner query of the same SQL needs a compiled
  // statement of its own.
  ASSERT_TRUE(*outer->step());
  {
    auto inner = _db->prepare("SELECT v FROM t WHERE k = ?");
    ASSERT_TRUE(inner.ok());
    inner->bind(1, "b");
    ASSERT_TRUE(*inner->step());
    EXPECT_EQ(inner->columnInt(0), 2);
  }
  EXPECT_EQ(outer->columnInt(0), 1);
  // An unbound parameter is NULL in SQLite, and k = NULL matches no row. A leftover "a" or "b"
  // would find one.
  outer = _db->prepare("SELECT v FROM t WHERE k = ?");
  ASSERT_TRUE(outer.ok());
  EXPECT_FALSE(*outer->step()) << "a reused statement carries no binding of its last use";
}

// A statement found by its `Sql` is kept by it as one found by its text is: two open at once, each use clean.
TEST_F(DatabaseTest, KeepsTheStatementsOfAnSqlByIt) {
  static const server::storage::Sql kSelect("SELECT v FROM t WHERE k = ?");
  ASSERT_TRUE(insert("a", 1).ok());
  ASSERT_TRUE(insert("b", 2).ok());
  const std::size_t kept = _db->preparedCount();
  {
    // Declared before the statement, so the text is destroyed after it and stays valid while
    // bound.
    const std::string a = "a";
    auto outer = _db->prepare(kSelect);
    ASSERT_TRUE(outer.ok());
    outer->bindKept(1, a);
    ASSERT_TRUE(*outer->step());
    {
      auto inner = _db->prepare(kSelect);
      ASSERT_TRUE(inner.ok());
      inner->bind(1, "b");
      ASSERT_TRUE(*inner->step());
      EXPECT_EQ(inner->columnInt(0), 2);
    }
    EXPECT_EQ(outer->columnInt(0), 1);
  }
  // Both statements were open at once, so two were compiled, and both are back now. The count
  // covers statements at rest: taking one out below lowers it to kept + 1.
  EXPECT_EQ(_db->preparedCount(), kept + 2);
  auto again = _db->prepare(kSelect);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(_db->preparedCount(), kept + 1) << "taken from the kept ones, not compiled again";
  EXPECT_FALSE(*again->step()) << "a reused statement carries no binding of its last use";
}

TEST_F(DatabaseTest, ErrorsCarrySqliteMessages) {
  auto bad = _db->prepare("SELECT 1 FROM nowhere");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().code, server::storage::DATABASE_ERROR);
  EXPECT_NE(bad.error().message.find("nowhere"), std::string::npos);
}

TEST(DatabaseFile, KeepsCommittedRowsAcrossReopening) {
  const auto dir = std::filesystem::temp_directory_path() / ("vp-db-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    auto db = Database::open(dir / "s.sqlite3");
    ASSERT_TRUE(db.ok());
    // One exec call runs both statements. The scope closes the database, so the second open has to
    // read the row from the file.
    ASSERT_TRUE(db->exec("CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (42);").ok());
  }
  {
    auto db = Database::open(dir / "s.sqlite3");
    ASSERT_TRUE(db.ok());
    auto statement = db->prepare("SELECT v FROM t");
    ASSERT_TRUE(statement.ok());
    ASSERT_TRUE(*statement->step());
    EXPECT_EQ(statement->columnInt(0), 42);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

TEST(DatabaseFile, TheDatabaseAndItsJournalAreTheOwnersOnly) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vp-db-XXXXXX").string();
  // mkdtemp writes the final name into the buffer it is given, so the pattern must be a writable
  // string and is read only afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder(pattern);
  const auto file = folder / "server.sqlite3";
  {
    auto db = Database::open(file);
    ASSERT_TRUE(db.ok());
    ASSERT_TRUE(db->exec("CREATE TABLE t (k INTEGER)").ok());
    // Runs after a write and while the database is open, so files SQLite keeps beside it at that
    // time are checked too.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      // The mask drops special bits such as set-group-id, leaving the nine read, write and execute
      // bits to equal 0600.
      EXPECT_EQ(entry.status().permissions() & std::filesystem::perms::all,
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
          << entry.path();
    }
  }
  std::filesystem::remove_all(folder);
}
