/*
 * Stores invitations and friendships in two SQL tables and turns friendships into JSON records.
 * addReferral writes both tables in one transaction; friends later reads the ids back and passes
 * each to friendRecord, which adds the account and stage figures. A database error ends the call
 * and is returned to the caller.
 */
#include "server/zone/SocialLinks.hpp"

#include <algorithm>

namespace server::zone {

using nlohmann::json;
using platform::base::Result;
using platform::base::Status;

namespace {

// The primary key on userId allows one inviter per player, and the CHECK rejects inviting oneself.
// A friendship takes two rows, one per direction, so a player's friends are found by userId alone.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS zone_referrals (
  userId INTEGER PRIMARY KEY REFERENCES users(id),
  refererId INTEGER NOT NULL REFERENCES users(id),
  acceptedAt INTEGER NOT NULL,
  CHECK (userId <> refererId)
);
CREATE TABLE IF NOT EXISTS zone_friends (
  userId INTEGER NOT NULL REFERENCES users(id),
  friendId INTEGER NOT NULL REFERENCES users(id),
  PRIMARY KEY (userId, friendId)
);
)sql";

// Limits the value instead of wrapping it: 3000000000 becomes 2147483647.
int toInt32(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -2147483647 - 1, 2147483647));
}

}  // namespace

Status SocialLinks::createSchema(storage::Database& database) { return database.exec(kSchema); }

Result<std::optional<std::int64_t>> SocialLinks::referer(std::int64_t userId) {
  auto query = _database.prepare("SELECT refererId FROM zone_referrals WHERE userId = ?");
  if (!query) return query.error();
  query->bind(1, userId);
  auto row = query->step();
  if (!row) return row.error();
  // By now the step has succeeded; a false *row means no row was found, which is an answer and not
  // an error.
  return *row ? std::optional<std::int64_t>(query->columnInt(0)) : std::nullopt;
}

Status SocialLinks::addReferral(std::int64_t userId, std::int64_t refererId, std::int64_t atSeconds) {
  return _database.transaction([&]() -> Status {
    auto insert = _database.prepare("INSERT INTO zone_referrals (userId, refererId, acceptedAt) VALUES (?, ?, ?)");
    if (!insert) return insert.error();
    insert->bind(1, userId).bind(2, refererId).bind(3, atSeconds);
    // A second invitation for the same user breaks the primary key and returns here, before any
    // friendship row is written.
    if (auto done = insert->run(); !done) return done;
    for (const auto& [a, b] : {std::pair{userId, refererId}, std::pair{refererId, userId}}) {
      // If 3 invited 7, the loop writes (7, 3) and (3, 7). OR IGNORE lets a pair that is already
      // stored pass without an error.
      auto link = _database.prepare("INSERT OR IGNORE INTO zone_friends (userId, friendId) VALUES (?, ?)");
      if (!link) return link.error();
      link->bind(1, a).bind(2, b);
      if (auto done = link->run(); !done) return done;
    }
    return platform::base::okStatus();
  });
}

Result<json> SocialLinks::friends(std::int64_t userId, accounts::AccountStore& accounts) {
  auto query = _database.prepare("SELECT friendId FROM zone_friends WHERE userId = ? ORDER BY friendId");
  if (!query) return query.error();
  query->bind(1, userId);
  json list = json::array();
  for (;;) {
    auto row = query->step();
    if (!row) return row.error();
    if (!*row) return list;
    auto record = friendRecord(query->columnInt(0), accounts);
    if (!record) return record.error();
    // An id without an account is left out of the list, while a failed lookup has already ended
    // the call.
    if (*record) list.push_back(std::move(**record));
  }
}

Result<std::optional<json>> SocialLinks::friendRecord(std::int64_t friendId, accounts::AccountStore& accounts) {
  auto account = accounts.find(friendId);
  if (!account) return account.error();
  if (!*account) return std::optional<json>();
  auto stages = accounts.stages(friendId);
  if (!stages) return stages.error();
  std::int64_t won = 0;
  std::int64_t spent = 0;
  // Stays 0 for a player without stages.
  int maxStage = 0;
  for (const auto& stage : *stages) {
    won += stage.gananciaAcumulada;
    spent += stage.gastoAcumulado;
    maxStage = std::max(maxStage, stage.stageId);
  }
  return std::optional<json>(json{{"id", toInt32(friendId)},
                                  {"idFacebook", (*account)->idFacebook()},
                                  {"fbPicture", ""},
                                  {"maxUnlockedStage", maxStage},
                                  {"gananciaAcumulada", won},
                                  {"gastoAcumulado", spent}});
}

}  // namespace server::zone
