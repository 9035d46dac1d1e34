/*
 * Reads and changes players' credits straight in the server's SQLite file, past the running
 * server. Both queries go through database(), which opens the file on first use and keeps it open.
 */
#include "support/StoredAccounts.hpp"

#include "server/storage/Database.hpp"

namespace testsupport {

StoredAccounts::StoredAccounts(std::filesystem::path dataDir) : _file(std::move(dataDir) / "server.sqlite3") {}

// Defined here because the header only declares Database, and the unique_ptr needs the full type
// to delete it.
StoredAccounts::~StoredAccounts() = default;

// A failed open is not remembered, so the next call tries again.
server::storage::Database* StoredAccounts::database() {
  if (!_database) {
    auto opened = server::storage::Database::open(_file);
    if (!opened) return nullptr;
    _database = std::make_unique<server::storage::Database>(std::move(*opened));
  }
  return _database.get();
}

std::optional<std::int64_t> StoredAccounts::credits(std::int64_t userId) {
  if (!database()) return std::nullopt;
  auto query = _database->prepare("SELECT fichas FROM users WHERE id = ?");
  if (!query) return std::nullopt;
  query->bind(1, userId);
  const auto row = query->step();
  if (!row || !*row) return std::nullopt;
  return query->columnInt(0);
}

bool StoredAccounts::setCredits(std::int64_t userId, std::int64_t credits) {
  if (!database()) return false;
  auto update = _database->prepare("UPDATE users SET fichas = ? WHERE id = ?");
  if (!update) return false;
  update->bind(1, credits).bind(2, userId);
  return update->step().ok();
}

}  // namespace testsupport
