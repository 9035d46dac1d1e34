#pragma once

#include <cstdint>
#include <string_view>

#include "platform/cipher/Aes128Ecb.hpp"
#include "server/accounts/AccountStore.hpp"
#include "server/core/Logger.hpp"
#include "server/core/WallClock.hpp"
#include "server/ext/Answer.hpp"
#include "server/ext/Extension.hpp"
#include "server/ext/Session.hpp"
#include "server/zone/LoginName.hpp"

namespace server::zone {

/**
 * The zone's extension: it signs players in (the zone login is handed to it) and moves them between
 * the lobby and the stage rooms ("joinRoom"). Its name is the zone's, which clients use both as the
 * login zone and as the extension their zone requests go to.
 */
class ZoneExtension final : public ext::Extension {
 public:
  static constexpr std::string_view NAME = "videoPokerNorvelLobby";

  /** The login answer and, when it signs someone in, the account. */
  struct LoginOutcome {
    ext::Answer answer;
    std::int64_t accountId = 0;
  };

  explicit ZoneExtension(const platform::cipher::Aes128Ecb& cipher);

  /**
   * The zone login: finds the account the name gives (creating a guest, social-network, session or
   * stand-alone account on its first login) and answers "loginReturn". Unreadable names and a wrong
   * zone are refused with `err`; a guest id without an account gets a user of id -1 with `_err`.
   */
  LoginOutcome login(std::string_view zone, std::string_view nick, const ext::Session& session,
                     accounts::AccountStore& accounts, const core::WallClock& clock, core::Logger& log);

 private:
  platform::base::Status joinRoom(ext::Context& ctx);

  platform::base::Result<accounts::Account> findOrCreate(const LoginName& name, accounts::AccountStore& accounts);

  const platform::cipher::Aes128Ecb& _cipher;
};

}  // namespace server::zone
