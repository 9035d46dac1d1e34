/*
 * Looks commands up in the table that a derived extension's constructor fills, to run their member
 * or tell their write rule.
 */
#include "server/ext/Extension.hpp"

#include <cassert>

namespace server::ext {

platform::base::Status Extension::prepareStorage(storage::Database& database) {
  (void)database;
  return platform::base::okStatus();
}

platform::base::Status Extension::handle(Context& ctx) const {
  const auto it = _commands.find(ctx.request().command);
  // Compiled out under NDEBUG, so the caller must have asked `handles` first.
  assert(it != _commands.end());
  return it->second.handler(ctx);
}

Extension::Writes Extension::writesOf(std::string_view command) const {
  const auto it = _commands.find(command);
  assert(it != _commands.end());
  return it->second.writes;
}

}  // namespace server::ext
