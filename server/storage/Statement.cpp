/*
 * Binds values to a prepared SQLite statement, steps it and reads its columns. Bind calls return
 * the statement for chaining and report no failure themselves; the first one is held until `step`,
 * which then refuses to run. Parameters count from 1, columns from 0, and columns hold a row only
 * after a `step` that returned true.
 */
#include "server/storage/Statement.hpp"

#include <sqlite3.h>

#include <utility>

#include "server/storage/Database.hpp"
#include "server/storage/DatabaseHandle.hpp"

namespace server::storage {

using platform::base::Error;
using platform::base::Result;
using platform::base::Status;

Statement::Statement(DatabaseHandle& handle, sqlite3_stmt* statement, std::size_t slot)
    : _handle(&handle), _statement(statement), _slot(slot) {}

// The source is left null, so its destructor gives nothing back.
Statement::Statement(Statement&& other) noexcept
    : _handle(other._handle),
      _statement(std::exchange(other._statement, nullptr)),
      _slot(other._slot),
      _bindError(other._bindError) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    _handle->giveBack(_statement, _slot);
    _handle = other._handle;
    _statement = std::exchange(other._statement, nullptr);
    _slot = other._slot;
    _bindError = other._bindError;
  }
  return *this;
}

// The statement goes back to its database, compiled, for the next request that runs the same SQL.
Statement::~Statement() {
  if (_statement) _handle->giveBack(_statement, _slot);
}

// Keeps the first failure only; a later bind that succeeds does not clear it.
void Statement::noteBind(int rc) {
  if (rc != SQLITE_OK && _bindError == 0) {
    _bindError = rc;
  }
}

Statement& Statement::bind(int index, std::int64_t value) {
  noteBind(sqlite3_bind_int64(_statement, index, value));
  return *this;
}

Statement& Statement::bind(int index, double value) {
  noteBind(sqlite3_bind_double(_statement, index, value));
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  noteBind(sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
  return *this;
}

// SQLite keeps just the pointer, so the bytes behind `text` must stay unchanged until the
// parameter is bound anew or `reset` clears it.
Statement& Statement::bindKept(int index, std::string_view text) {
  noteBind(sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC));
  return *this;
}

Statement& Statement::bindNull(int index) {
  noteBind(sqlite3_bind_null(_statement, index));
  return *this;
}

Result<bool> Statement::step() {
  if (_bindError != 0) {
    return Error{DATABASE_ERROR, std::string("bind: ") + sqlite3_errstr(_bindError)};
  }
  if (_handle->consumeFault()) {
    return Error{DATABASE_ERROR, "step: disk I/O error (simulated)"};
  }
  const int rc = sqlite3_step(_statement);
  if (rc == SQLITE_ROW) {
    return true;
  }
  if (rc == SQLITE_DONE) {
    return false;
  }
  return _handle->lastError("step");
}

// Rows are stepped past unread: a query yielding two rows takes three steps, the last returning
// false.
Status Statement::run() {
  for (;;) {
    auto row = step();
    if (!row) {
      return row.error();
    }
    if (!*row) {
      return platform::base::okStatus();
    }
  }
}

void Statement::reset() {
  sqlite3_reset(_statement);
  sqlite3_clear_bindings(_statement);
  _bindError = 0;
}

std::int64_t Statement::columnInt(int column) const { return sqlite3_column_int64(_statement, column); }

double Statement::columnDouble(int column) const { return sqlite3_column_double(_statement, column); }

std::string Statement::columnText(int column) const {
  // The text is fetched before its length, because the fetch may convert the value to UTF-8 and
  // the byte count must match that form. NULL gives an empty string; `columnIsNull` tells the two
  // apart.
  const auto* text = sqlite3_column_text(_statement, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)))
              : std::string();
}

bool Statement::columnIsNull(int column) const { return sqlite3_column_type(_statement, column) == SQLITE_NULL; }

}  // namespace server::storage
