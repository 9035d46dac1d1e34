#include "server/storage/Database.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "server/storage/DatabaseHandle.hpp"

namespace server::storage {

using platform::base::Error;
using platform::base::Result;
using platform::base::Status;

Error DatabaseHandle::lastError(std::string_view what) const {
  return Error{DATABASE_ERROR, std::string(what) + ": " + sqlite3_errmsg(db)};
}

DatabaseHandle::~DatabaseHandle() {
  for (auto& [sql, statements] : _idle)
    for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
  for (auto& statements : _idleBySlot)
    for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
  sqlite3_close(checkpointer);
  sqlite3_close(db);
  if (walFd >= 0) ::close(walFd);
}

namespace {

sqlite3_stmt* compile(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                         nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return statement;
}

}  // namespace

sqlite3_stmt* DatabaseHandle::take(std::string_view sql) {
  if (const auto it = _idle.find(sql); it != _idle.end() && !it->second.empty()) {
    sqlite3_stmt* statement = it->second.back();
    it->second.pop_back();
    --_idleCount;
    return statement;
  }
  return compile(db, sql);
}

sqlite3_stmt* DatabaseHandle::take(const Sql& sql) {
  if (sql.slot() < _idleBySlot.size() && !_idleBySlot[sql.slot()].empty()) {
    auto& idle = _idleBySlot[sql.slot()];
    sqlite3_stmt* statement = idle.back();
    idle.pop_back();
    --_idleCount;
    return statement;
  }
  return compile(db, sql.text());
}

void DatabaseHandle::giveBack(sqlite3_stmt* statement, std::size_t slot) {
  if (!statement) return;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (_idleCount >= kMaxIdleStatements) {
    sqlite3_finalize(statement);
    return;
  }
  ++_idleCount;
  if (slot != kByText) {
    if (slot >= _idleBySlot.size()) _idleBySlot.resize(slot + 1);
    _idleBySlot[slot].push_back(statement);
    return;
  }
  const std::string_view sql = sqlite3_sql(statement);
  auto it = _idle.find(sql);
  if (it == _idle.end()) it = _idle.emplace(std::string(sql), std::vector<sqlite3_stmt*>()).first;
  it->second.push_back(statement);
}

bool DatabaseHandle::consumeFault() {
  if (faultCountdown < 0) {
    return false;
  }
  if (faultCountdown == 0) {
    return true;
  }
  --faultCountdown;
  return false;
}

namespace {

Result<Database> configure(Result<Database> database, bool durable) {
  if (!database) {
    return database;
  }
  // Foreign keys hold the rows together. A file is kept in WAL mode; SQLite writes each commit to the log
  // and this class syncs the log itself (`syncLog`), which lets a group's sync run while the next group is
  // written. The log is copied into the database by `syncLog` too, never inside a commit.
  const char* pragmas = durable ? "PRAGMA foreign_keys=ON; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                                  "PRAGMA wal_autocheckpoint=0;"
                                : "PRAGMA foreign_keys=ON;";
  if (auto status = database->exec(pragmas); !status) {
    return status.error();
  }
  return database;
}

/**
 * Before the library's first use: no statistics of SQLite's allocations, which would take a process-wide
 * lock on every one of them. Refused harmlessly when the library is in use already.
 */
void configureLibraryOnce() {
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)configured;
}

}  // namespace

Database::Database(sqlite3* db) : _handle(std::make_unique<DatabaseHandle>()) { _handle->db = db; }

Result<Database> Database::open(const std::filesystem::path& file) {
  configureLibraryOnce();
  // The players' records are the owner's only; SQLite gives its journal files the database's mode.
  if (const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return Error{DATABASE_ERROR, "cannot open " + file.string() + ": " + message};
  }
  sqlite3_busy_timeout(db, 5000);
  auto database = configure(Database(db), true);
  if (!database) return database;
  DatabaseHandle& handle = *database->_handle;
  handle.walPath = file.string() + "-wal";
  sqlite3_wal_hook(
      db,
      [](void* frames, sqlite3*, const char*, int count) {
        static_cast<std::atomic<int>*>(frames)->store(count, std::memory_order_relaxed);
        return SQLITE_OK;
      },
      &handle.walFrames);
  if (sqlite3_open_v2(file.c_str(), &handle.checkpointer, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
          SQLITE_OK ||
      sqlite3_exec(handle.checkpointer, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Error{DATABASE_ERROR, "cannot open " + file.string() + " a second time: " +
                                     (handle.checkpointer ? sqlite3_errmsg(handle.checkpointer) : "out of memory")};
  }
  return database;
}

Result<Database> Database::openInMemory() {
  configureLibraryOnce();
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
    sqlite3_close(db);
    return Error{DATABASE_ERROR, "cannot open a database in memory"};
  }
  return configure(Database(db), false);
}

Database::Database(Database&& other) noexcept = default;
Database& Database::operator=(Database&& other) noexcept = default;
Database::~Database() = default;

Error Database::lastError(std::string_view what) const { return _handle->lastError(what); }

Status Database::exec(std::string_view sql) {
  char* message = nullptr;
  const std::string text(sql);
  if (sqlite3_exec(_handle->db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    Error error{DATABASE_ERROR, message ? message : "exec failed"};
    sqlite3_free(message);
    return error;
  }
  return platform::base::okStatus();
}

Result<Statement> Database::prepare(std::string_view sql) {
  sqlite3_stmt* statement = _handle->take(sql);
  if (!statement) {
    return lastError("prepare");
  }
  return Statement(*_handle, statement, DatabaseHandle::kByText);
}

Result<Statement> Database::prepare(const Sql& sql) {
  sqlite3_stmt* statement = _handle->take(sql);
  if (!statement) {
    return lastError("prepare");
  }
  return Statement(*_handle, statement, sql.slot());
}

std::size_t Database::preparedCount() const { return _handle->idleCount(); }

bool Database::inTransaction() const { return sqlite3_get_autocommit(_handle->db) == 0; }

Status Database::control(Result<Statement> statement, bool faultable) {
  if (!statement) return statement.error();
  if (faultable) return statement->run();
  // A rollback runs past the fault seam: undoing must work while the simulated disk fails.
  if (const int rc = sqlite3_step(statement->_statement); rc != SQLITE_DONE && rc != SQLITE_ROW) {
    return lastError("step");
  }
  return platform::base::okStatus();
}

namespace {

const Sql kBegin("BEGIN IMMEDIATE");
const Sql kCommit("COMMIT");
const Sql kRollback("ROLLBACK");

/** The statements of the savepoint at one depth. */
struct SavepointTexts {
  std::string begin, release, rollback;
};

SavepointTexts savepointTexts(int depth) {
  const std::string name = "sp" + std::to_string(depth);
  return {"SAVEPOINT " + name, "RELEASE " + name, "ROLLBACK TO " + name};
}

/** Those of the usual depths, kept as `Sql`. */
struct KeptSavepoint {
  Sql begin, release, rollback;
};

const std::vector<KeptSavepoint>& keptSavepoints() {
  static const std::vector<KeptSavepoint> kKept = [] {
    std::vector<KeptSavepoint> kept;
    for (int d = 0; d < 32; ++d) {
      SavepointTexts texts = savepointTexts(d);
      kept.push_back({Sql(std::move(texts.begin)), Sql(std::move(texts.release)), Sql(std::move(texts.rollback))});
    }
    return kept;
  }();
  return kKept;
}

}  // namespace

Status Database::transaction(const std::function<Status()>& work) {
  const bool nested = _handle->depth > 0;
  const auto& kept = keptSavepoints();
  const auto depth = static_cast<std::size_t>(_handle->depth);
  const bool deep = depth >= kept.size();
  const SavepointTexts texts = deep ? savepointTexts(_handle->depth) : SavepointTexts{};
  // The savepoint's statements at this depth: kept ones, or those of a depth past the kept ones.
  const auto savepoint = [&](const Sql KeptSavepoint::*keptOne, const std::string SavepointTexts::*deepOne) {
    return deep ? prepare(texts.*deepOne) : prepare(kept[depth].*keptOne);
  };
  if (auto begun = nested ? control(savepoint(&KeptSavepoint::begin, &SavepointTexts::begin), true)
                          : control(prepare(kBegin), true);
      !begun) {
    return begun;
  }
  const std::int64_t keptBefore = keptChanges();
  ++_handle->depth;
  Status result = work();
  --_handle->depth;
  // Work run without a savepoint left a failure half-written: this transaction may not commit it.
  if (result && !nested && _handle->spoiled) result = *_handle->spoiled;
  if (result) {
    result = nested ? control(savepoint(&KeptSavepoint::release, &SavepointTexts::release), true)
                    : control(prepare(kCommit), true);
    // A transaction of its own is durable when it returns, as a group is once its log is synced.
    if (result && !nested) result = syncLog();
  }
  if (!result) {
    // Roll back whatever the work or a failed commit left; the original error is what the caller sees.
    ++_handle->undone;
    _handle->undoneRows += keptChanges() - keptBefore;
    if (nested) {
      (void)control(savepoint(&KeptSavepoint::rollback, &SavepointTexts::rollback), false);
      (void)control(savepoint(&KeptSavepoint::release, &SavepointTexts::release), false);
    } else if (inTransaction()) {
      (void)control(prepare(kRollback), false);
    }
    // What work run inside this savepoint left half-written is undone with it.
    if (!nested || _handle->spoiledDepth > _handle->depth) _handle->spoiled.reset();
  }
  return result;
}

Status Database::attempt(const std::function<Status()>& work) {
  if (_handle->depth == 0) return transaction(work);
  const std::int64_t keptBefore = keptChanges();
  Status result = work();
  if (!result && keptChanges() != keptBefore && !_handle->spoiled) {
    _handle->spoiled = Error{DATABASE_ERROR, "work failed after writing, with nothing to undo it alone: " +
                                                 result.error().message};
    _handle->spoiledDepth = _handle->depth;
  }
  return result;
}

const std::optional<Error>& Database::spoiled() const { return _handle->spoiled; }

std::int64_t Database::keptChanges() const { return totalChanges() - _handle->undoneRows; }

Status Database::beginGroup(std::chrono::milliseconds wait) {
  sqlite3_busy_timeout(_handle->db, static_cast<int>(wait.count()));
  Status begun = control(prepare(kBegin), true);
  if (begun) ++_handle->depth;
  return begun;
}

Status Database::syncLog() {
  DatabaseHandle& handle = *_handle;
  if (handle.walPath.empty()) return platform::base::okStatus();
  const std::lock_guard lock(handle.syncing);
  if (handle.walFd < 0) {
    handle.walFd = ::open(handle.walPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle.walFd < 0) return Error{DATABASE_ERROR, "cannot open " + handle.walPath + " to sync it"};
    // The log's name in its folder must last as well as its contents.
    const std::string folder = std::filesystem::path(handle.walPath).parent_path().string();
    if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  if (handle.syncGate) handle.syncGate();
  if (handle.syncFault.load() || ::fdatasync(handle.walFd) != 0) {
    return Error{DATABASE_ERROR, "cannot sync " + handle.walPath};
  }
  if (handle.walFrames.load(std::memory_order_relaxed) >= kCheckpointFrames) {
    // Passive: it copies what it can without waiting for the writer, which goes on meanwhile.
    int logged = 0;
    int copied = 0;
    if (sqlite3_wal_checkpoint_v2(handle.checkpointer, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) ==
            SQLITE_OK &&
        logged == copied) {
      handle.walFrames.store(0, std::memory_order_relaxed);
    }
  }
  return platform::base::okStatus();
}

Status Database::endGroup(bool commit) {
  --_handle->depth;
  Status result = !commit                ? platform::base::okStatus()
                  : _handle->spoiled ? Status(*_handle->spoiled)
                                     : control(prepare(kCommit), true);
  if (!commit || !result) {
    // Also when the failed commit has rolled the group back by itself.
    ++_handle->undone;
    if (inTransaction()) (void)control(prepare(kRollback), false);
    _handle->spoiled.reset();
  }
  return result;
}

std::int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(_handle->db); }

int Database::changes() const { return sqlite3_changes(_handle->db); }

std::int64_t Database::totalChanges() const { return sqlite3_total_changes64(_handle->db); }

std::uint64_t Database::undoneChanges() const { return _handle->undone; }

void Database::simulateFaultAfter(int steps) { _handle->faultCountdown = steps; }

void Database::clearFault() { _handle->faultCountdown = -1; }

void Database::simulateSyncFailure(bool failing) { _handle->syncFault = failing; }

void Database::setSyncGate(std::function<void()> gate) { _handle->syncGate = std::move(gate); }

}  // namespace server::storage
