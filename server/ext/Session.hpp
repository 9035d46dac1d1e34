#pragma once

#include <cstdint>
#include <string>

namespace server::ext {

/** What the server knows of one client connection. Extensions read it; only the server changes it. */
struct Session {
  /** Numbers the connection (and the sign-in, as the user record's `idSession`). */
  std::uint64_t connectionId = 0;
  bool versionChecked = false;
  /** The signed-in account; 0 before the zone login succeeds. */
  std::int64_t accountId = 0;
  /** The room the client stands in; -1 for none. */
  int roomId = -1;
  /** Language code the client last gave ("es", "en", "pt", "fr" or "de"). */
  std::string language = "es";
  /** The signed-in player's display name, listed when it joins a room. */
  std::string userName;

  bool signedIn() const { return accountId != 0; }
};

}  // namespace server::ext
