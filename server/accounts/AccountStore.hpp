#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Result.hpp"
#include "server/accounts/Account.hpp"
#include "server/accounts/UserStage.hpp"
#include "server/core/WallClock.hpp"
#include "server/storage/Database.hpp"

namespace server::accounts {

/**
 * The players and their stage progress in the database. A method of several statements runs them inside
 * a transaction (nested in the caller's when there is one), so a method never applies half of a change.
 *
 * What was read or written of a player is kept in memory and written through, so a hand reads nothing
 * it already knows: every write of these tables goes through this store. When the database undoes a
 * change (a failed request's savepoint, a lost group) everything kept is dropped and read again.
 */
class AccountStore {
 public:
  AccountStore(storage::Database& database, const core::WallClock& clock);

  /** Creates the tables when missing. */
  static platform::base::Status createSchema(storage::Database& database);

  platform::base::Result<std::optional<Account>> find(std::int64_t id);
  platform::base::Result<std::optional<Account>> findByLogin(AccountKind kind, std::string_view loginKey);
  /** A new account with the starting credits and its first stage unlocked. */
  platform::base::Result<Account> create(AccountKind kind, std::optional<std::string> loginKey);
  /** Links the account to a social-network id: from now on "fb_" + that id signs in as this account. */
  platform::base::Status linkSocial(std::int64_t id, std::string_view socialId);
  /** Writes every changeable field of the account. */
  platform::base::Status save(const Account& account);

  /** The player's unlocked stages, by stage id. */
  platform::base::Result<std::vector<UserStage>> stages(std::int64_t userId);
  platform::base::Result<std::optional<UserStage>> stage(std::int64_t userId, int stageId);
  platform::base::Status saveStage(const UserStage& stage);
  /** Unlocks a stage (nothing when it already is). */
  platform::base::Status unlockStage(std::int64_t userId, int stageId, UnlockReason reason);
  /** Unlocks every stage the account's level has reached; gives how many were newly unlocked. */
  platform::base::Result<int> unlockByLevel(const Account& account);

  storage::Database& database() { return _database; }

 private:
  /** An id in the 31-bit range that no account has, drawn at random. */
  platform::base::Result<std::int64_t> freeRandomId();

  /** What is known of one player, as stored. */
  struct Known {
    std::optional<Account> account;
    /** Every unlocked stage, by stage id. */
    std::optional<std::vector<UserStage>> stages;
  };
  /** The player's entry, after dropping everything when a change was undone since it was taken. */
  Known& known(std::int64_t id);

  /** Players kept at most; past it the memory starts again empty. */
  static constexpr std::size_t kMaxKnown = 20'000;

  storage::Database& _database;
  const core::WallClock& _clock;
  std::unordered_map<std::int64_t, Known> _known;
  std::uint64_t _knownSinceUndone = 0;
};

}  // namespace server::accounts
