#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/base/Result.hpp"
#include "server/accounts/AccountStore.hpp"
#include "server/storage/Database.hpp"

namespace server::zone {

/**
 * Who invited whom, and so who is friends with whom: an accepted invitation makes the two players
 * friends and is rewarded once. Kept in the zone's own tables.
 */
class SocialLinks {
 public:
  explicit SocialLinks(storage::Database& database) : _database(database) {}

  static platform::base::Status createSchema(storage::Database& database);

  /** The player who invited the user; none when the user came by no invitation yet. */
  platform::base::Result<std::optional<std::int64_t>> referer(std::int64_t userId);
  /** Records the invitation and the friendship both ways. */
  platform::base::Status addReferral(std::int64_t userId, std::int64_t refererId, std::int64_t atSeconds);
  /** The user's friends as the client's friend records, by id. */
  platform::base::Result<nlohmann::json> friends(std::int64_t userId, accounts::AccountStore& accounts);
  /** One friend's record; none when there is no such account. */
  static platform::base::Result<std::optional<nlohmann::json>> friendRecord(std::int64_t friendId,
                                                                            accounts::AccountStore& accounts);

 private:
  storage::Database& _database;
};

}  // namespace server::zone
