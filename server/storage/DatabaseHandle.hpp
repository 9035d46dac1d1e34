#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Result.hpp"
#include "server/storage/Sql.hpp"

namespace server::storage {

/**
 * Internal to the storage module: the connection, the statements kept prepared on it and the fault seam
 * that a database and its statements share.
 */
struct DatabaseHandle {
  /** Idle prepared statements kept at most; past it a returned statement is finalized. */
  static constexpr std::size_t kMaxIdleStatements = 256;

  sqlite3* db = nullptr;
  int faultCountdown = -1;
  /** Test seam: the log's syncs fail while it is set. */
  std::atomic<bool> syncFault{false};
  /** Test seam: run before each sync of the log. */
  std::function<void()> syncGate;
  int depth = 0;
  /** Changes undone so far (savepoints rolled back, transactions or groups rolled back or lost). */
  std::uint64_t undone = 0;
  /** Rows whose changes a rolled-back savepoint undid; with SQLite's total, the rows changed and kept. */
  std::int64_t undoneRows = 0;
  /** Set when work run without a savepoint failed after writing (see `Database::attempt`). */
  std::optional<platform::base::Error> spoiled;
  /** The depth that work ran at: a rollback of a savepoint begun below it undoes what it left. */
  int spoiledDepth = 0;
  /** The write-ahead log's file (none for a database in memory), opened when first synced. */
  std::string walPath;
  int walFd = -1;
  /** A second connection to the file, only to copy the log into the database off the loop's thread. */
  sqlite3* checkpointer = nullptr;
  /** Frames in the log after the last commit, as SQLite tells it; read by the thread that syncs. */
  std::atomic<int> walFrames{0};
  /** Held by `syncLog`, which the loop's thread and the storage thread may both call. */
  std::mutex syncing;

  DatabaseHandle() = default;
  DatabaseHandle(const DatabaseHandle&) = delete;
  DatabaseHandle& operator=(const DatabaseHandle&) = delete;
  ~DatabaseHandle();

  platform::base::Error lastError(std::string_view what) const;
  /** True when the simulated fault is due. */
  bool consumeFault();

  /** What a statement prepared from a text, not from an `Sql`, is kept by. */
  static constexpr std::size_t kByText = static_cast<std::size_t>(-1);

  /** A statement for `sql`: an idle one compiled before, else a newly compiled one; null on failure. */
  sqlite3_stmt* take(std::string_view sql);
  sqlite3_stmt* take(const Sql& sql);
  /** Resets the statement and keeps it for the next `take` of its SQL (of its `Sql`, by that one's slot). */
  void giveBack(sqlite3_stmt* statement, std::size_t slot);
  std::size_t idleCount() const { return _idleCount; }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  /** By SQL, the idle statements compiled from it; a returned statement finds its list without a copy of its SQL. */
  std::unordered_map<std::string, std::vector<sqlite3_stmt*>, TextHash, std::equal_to<>> _idle;
  /** By `Sql` slot, the idle statements compiled from it. */
  std::vector<std::vector<sqlite3_stmt*>> _idleBySlot;
  std::size_t _idleCount = 0;
};

}  // namespace server::storage
