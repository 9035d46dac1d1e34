#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Result.hpp"
#include "server/ext/Answer.hpp"
#include "server/storage/Database.hpp"

namespace server::game {

/**
 * The answers each hand was given (table `vp_hand_answers`), kept so that a request whose answer was
 * lost on the way can be answered again with exactly what the hand was: the same cards, prize and
 * balance, and nothing charged or paid a second time. Written in the request's transaction.
 */
class HandAnswers {
 public:
  explicit HandAnswers(storage::Database& database) : _database(database) {}

  static platform::base::Status createSchema(storage::Database& database);

  /** Keeps the answer of its command for the hand, replacing an earlier one. */
  platform::base::Status save(std::int64_t handId, const ext::Answer& answer);
  /** The answer the hand was given to command; none when it was never given (or not kept). */
  platform::base::Result<std::optional<ext::Answer>> find(std::int64_t handId, const std::string& command);

 private:
  storage::Database& _database;
};

}  // namespace server::game
