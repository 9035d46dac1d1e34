#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace server::storage {
class Database;
}

namespace testsupport {

/** What a test's server stored for its players, read from its database file beside the running server. */
class StoredAccounts {
 public:
  explicit StoredAccounts(std::filesystem::path dataDir);
  ~StoredAccounts();
  StoredAccounts(const StoredAccounts&) = delete;
  StoredAccounts& operator=(const StoredAccounts&) = delete;

  /** The player's stored credits; none when the database or the player is not there. */
  std::optional<std::int64_t> credits(std::int64_t userId);
  /** Sets the player's stored credits, as a purchase or a spend elsewhere would; whether it was written. */
  bool setCredits(std::int64_t userId, std::int64_t credits);

 private:
  server::storage::Database* database();

  std::filesystem::path _file;
  std::unique_ptr<server::storage::Database> _database;
};

}  // namespace testsupport
