#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"
#include "platform/cipher/Aes128Ecb.hpp"
#include "server/accounts/Account.hpp"

namespace server::zone {

/**
 * Who a zone login names. The name is "zv_" + an embedding page's session in plain text, or else the
 * enciphered text of "an_" (a new guest), "an_" + a guest id, "tp_0" / "tp_1" (the machine running on
 * its own) or "fb_" + a social-network id.
 */
struct LoginName {
  accounts::AccountKind kind = accounts::AccountKind::Guest;
  /** A guest's account id; none for "an_" alone (a new guest). */
  std::optional<std::int64_t> guestId;
  /** The social-network id, or the digest of the session (the session itself is never kept). */
  std::optional<std::string> loginKey;
  /** For the log: the kind and whatever of the name is no secret. */
  std::string logName;
  /** A machine on its own names whether it still shows its tutorial: "tp_1" yes, "tp_0" no. */
  std::optional<bool> wantsTutorial;

  /** Errors carry LOGIN_ERROR and never quote the name. */
  static platform::base::Result<LoginName> parse(std::string_view nick, const platform::cipher::Aes128Ecb& cipher);
};

}  // namespace server::zone
