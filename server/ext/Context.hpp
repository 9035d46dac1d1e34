#pragma once

#include <cstdint>

#include "platform/base/Result.hpp"
#include "server/accounts/Account.hpp"
#include "server/accounts/AccountStore.hpp"
#include "server/core/Logger.hpp"
#include "server/core/WallClock.hpp"
#include "server/ext/Answer.hpp"
#include "server/ext/Request.hpp"
#include "server/ext/Session.hpp"
#include "server/storage/Database.hpp"
#include "server/world/Room.hpp"

namespace server::ext {

/**
 * What a handler sees of the server while it serves one request. The handler runs inside one database
 * transaction that the server opened for it; everything it queues here (answers, pushes, a room move)
 * goes out only after that transaction has committed, and is dropped when the handler fails.
 */
class Context {
 public:
  virtual ~Context() = default;

  virtual const Request& request() const = 0;
  /** The caller's connection: signed-in account, current room, language. */
  virtual const Session& session() const = 0;
  virtual accounts::AccountStore& accounts() = 0;
  storage::Database& database() { return accounts().database(); }
  virtual const core::WallClock& clock() const = 0;
  virtual core::Logger& log() = 0;

  /** Queues an answer to the caller. */
  virtual void answer(Answer answer) = 0;
  /** Queues an unrequested message to every connection signed in as the account. */
  virtual void push(std::int64_t accountId, Answer answer) = 0;
  /** Queues moving the caller into the room: after the answers, the server joins it there ("joinOK"). */
  virtual void moveTo(const world::Room& room) = 0;
  /** Whether the room takes one more player now (its user limit). */
  virtual bool hasRoomFor(const world::Room&) const { return true; }

  /** The caller's account, read inside the handler's transaction (USER_NOT_FOUND when it is gone). */
  platform::base::Result<accounts::Account> account();
};

}  // namespace server::ext
