#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"

struct sqlite3_stmt;

namespace server::storage {

struct DatabaseHandle;
class Database;

/**
 * One prepared SQL statement. Values are always bound, never spliced into the SQL, so no client text can
 * change what a statement does. Binding is chained; a failed bind is reported by the next `step`.
 * Indexes start at 1, as SQLite counts them.
 */
class Statement {
 public:
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  /** Binds the text without a copy: it must stay as it is until the statement is reset or destroyed. */
  Statement& bindKept(int index, std::string_view text);
  Statement& bindNull(int index);

  /** Advances: true when a row is ready to read, false when the statement is done. */
  platform::base::Result<bool> step();
  /** Steps until done (for writes). */
  platform::base::Status run();
  /** Makes the statement ready to run again; bindings are cleared. */
  void reset();

  std::int64_t columnInt(int column) const;
  double columnDouble(int column) const;
  std::string columnText(int column) const;
  bool columnIsNull(int column) const;

 private:
  friend class Database;
  Statement(DatabaseHandle& handle, sqlite3_stmt* statement, std::size_t slot);
  void noteBind(int rc);

  DatabaseHandle* _handle;
  sqlite3_stmt* _statement;
  /** Where the statement goes back to when done (see `DatabaseHandle::giveBack`). */
  std::size_t _slot;
  int _bindError = 0;
};

}  // namespace server::storage
