#pragma once

#include <string>
#include <string_view>

#include "server/accounts/Account.hpp"

namespace server::accounts {

/**
 * The client's languages and what the server writes in them of an account: a new guest is named in
 * the language its client speaks ("Guest 7", "Gast 7", ...), once that language is known.
 */
class Language {
 public:
  /** Whether code is one of the client's languages "es", "en", "pt", "fr", "de". */
  static bool known(std::string_view code);
  /** The name of guest id in the language code (Spanish for an unknown code). */
  static std::string guestName(std::int64_t id, std::string_view code);
  /**
   * Takes the language the client gave: stores it as the account's language and names a guest
   * that still has a default guest name in it. False when nothing changed (or the code is unknown).
   */
  static bool take(Account& account, std::string_view code);
};

}  // namespace server::accounts
