/*
 * Looks the session's account up afresh on each call, passing a store failure on unchanged and
 * turning an empty result into USER_NOT_FOUND.
 */
#include "server/ext/Context.hpp"

#include "server/ext/ServerErrors.hpp"

namespace server::ext {

platform::base::Result<accounts::Account> Context::account() {
  auto found = accounts().find(session().accountId);
  if (!found) {
    return found.error();
  }
  if (!*found) {
    return platform::base::Error{USER_NOT_FOUND, "the account is gone"};
  }
  return **found;
}

}  // namespace server::ext
