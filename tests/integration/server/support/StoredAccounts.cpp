#include "support/StoredAccounts.hpp"

#include "server/storage/Database.hpp"

namespace testsupport {

StoredAccounts::StoredAccounts(std::filesystem::path dataDir) : _file(std::move(dataDir) / "server.sqlite3") {}

StoredAccounts::~StoredAccounts() = default;

std::optional<std::int64_t> StoredAccounts::credits(std::int64_t userId) {
  if (!_database) {
    auto opened = server::storage::Database::open(_file);
    if (!opened) return std::nullopt;
    _database = std::make_unique<server::storage::Database>(std::move(*opened));
  }
  auto query = _database->prepare("SELECT fichas FROM users WHERE id = ?");
  if (!query) return std::nullopt;
  query->bind(1, userId);
  const auto row = query->step();
  if (!row || !*row) return std::nullopt;
  return query->columnInt(0);
}

}  // namespace testsupport
