#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"
#include "server/storage/Sql.hpp"
#include "server/storage/Statement.hpp"

struct sqlite3;

namespace server::storage {

struct DatabaseHandle;

/** Error code of any storage failure, as the server reports it to a client (its "DATABASE_ERROR"). */
inline constexpr int DATABASE_ERROR = 6;

/**
 * An open SQLite database: the server's only store. Writes go through `transaction`, so a change made
 * of several statements is applied whole or not at all, also when the process dies half-way (the file
 * is opened in write-ahead-log mode, and a transaction returns once its log is synced). Failures come back as `Error{DATABASE_ERROR, ...}`
 * carrying SQLite's message.
 */
class Database {
 public:
  /** Frames of the log past which `syncLog` copies it into the database. */
  static constexpr int kCheckpointFrames = 1000;

  /** Opens (creating it when missing) the database file. */
  static platform::base::Result<Database> open(const std::filesystem::path& file);
  /** A private database in memory, for tests. */
  static platform::base::Result<Database> openInMemory();

  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  /** Runs SQL written in our own code (schema, pragmas); never pass client text here. */
  platform::base::Status exec(std::string_view sql);
  platform::base::Result<Statement> prepare(std::string_view sql);
  /** As above, found by the `Sql`'s slot rather than by its text: for the statements run on every request. */
  platform::base::Result<Statement> prepare(const Sql& sql);

  /**
   * Runs `work` inside a transaction: committed when it returns success, rolled back when it fails
   * (its error is returned as it is) or when the commit itself fails. Nested calls use savepoints, so a
   * helper may open its own transaction inside a handler's.
   */
  platform::base::Status transaction(const std::function<platform::base::Status()>& work);
  /**
   * Runs work whose checks all come before its first write, so that once it has written only a storage
   * failure fails it. Outside a transaction it is `transaction`. Inside one it takes no savepoint: work that
   * fails before writing leaves nothing to undo, and work that fails after writing (what it undid itself in
   * savepoints of its own aside) spoils the enclosing transaction, which then cannot commit: its commit, or
   * the group's, rolls it back whole and fails (a savepoint around the work that is rolled back mends it).
   */
  platform::base::Status attempt(const std::function<platform::base::Status()>& work);
  /** Why the open transaction can no longer commit; none while it can. */
  const std::optional<platform::base::Error>& spoiled() const;
  bool inTransaction() const;

  /**
   * The outer transaction of a group of requests (see `GroupCommit`): `beginGroup` takes the write lock,
   * waiting at most `wait` for another connection to let it go; until `endGroup` every `transaction` is a
   * savepoint inside it. `endGroup` commits the group, or rolls it back when asked or when the commit
   * fails; the group is durable once `syncLog` has returned after it. `beginGroup` may run on a thread
   * other than the loop's while the loop leaves the database alone.
   */
  platform::base::Status beginGroup(std::chrono::milliseconds wait);
  platform::base::Status endGroup(bool commit);
  /**
   * Makes every commit so far durable: syncs the write-ahead log to the disk (a crash after it loses
   * none of them; one before it loses only commits that were not synced, whole, never part of one), and
   * copies a long log into the database. Safe on another thread while the loop writes the next group.
   */
  platform::base::Status syncLog();

  /** Compiled statements kept idle for reuse (every `prepare` of the same SQL reuses one). */
  std::size_t preparedCount() const;

  std::int64_t lastInsertId() const;
  /** Rows changed by the last write. */
  int changes() const;
  /** Rows inserted, updated or deleted since the database was opened (also those undone since). */
  std::int64_t totalChanges() const;
  /**
   * Grows each time changes are undone: a savepoint or transaction rolled back, a group rolled back or
   * lost with its commit. What a cache took from its own writes is stale once this has grown.
   */
  std::uint64_t undoneChanges() const;

  /**
   * Test seam in the manner of SQLite's own fault simulation: after `steps` more statement steps, every
   * step fails with an I/O error until `clearFault` is called. Lets a test break a write half-way.
   */
  void simulateFaultAfter(int steps);
  void clearFault();
  /** Test seam: while set, every sync of the log fails as a failing disk makes it fail. */
  void simulateSyncFailure(bool failing);
  /**
   * Test seam: called on the syncing thread before each sync of the log, so a test can hold a sync for as
   * long as it needs. Set it while no sync runs; an empty one removes it.
   */
  void setSyncGate(std::function<void()> gate);

 private:
  explicit Database(sqlite3* db);
  platform::base::Error lastError(std::string_view what) const;
  /** Rows changed and not undone by a rolled-back savepoint since the database was opened. */
  std::int64_t keptChanges() const;
  /** Runs one transaction-control statement from the kept ones. */
  platform::base::Status control(platform::base::Result<Statement> statement, bool faultable);

  // What statements share with their database; it stays put when the Database object is moved.
  std::unique_ptr<DatabaseHandle> _handle;
};

}  // namespace server::storage
