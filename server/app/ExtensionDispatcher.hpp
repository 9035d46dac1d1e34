#pragma once

#include <functional>

#include "platform/base/Result.hpp"
#include "platform/cipher/Aes128Ecb.hpp"
#include "platform/sfs/protocol/ExtensionRequest.hpp"
#include "server/accounts/AccountStore.hpp"
#include "server/app/Outgoing.hpp"
#include "server/app/RequestReader.hpp"
#include "server/core/Logger.hpp"
#include "server/core/WallClock.hpp"
#include "server/ext/ExtensionRegistry.hpp"
#include "server/ext/Session.hpp"

namespace server::app {

/**
 * Serves extension requests: deciphers the command and the parameters, checks who may call what,
 * runs the extension's member in one transaction and gives back what is to be sent. Every refusal is
 * a logged warning and one error answer carrying the request's command; only a command that cannot be
 * deciphered at all is an error (the message is garbage and its connection is closed).
 */
class ExtensionDispatcher {
 public:
  ExtensionDispatcher(ext::ExtensionRegistry& extensions, std::string zoneName, accounts::AccountStore& accounts,
                      const core::WallClock& clock, core::Logger& log, const platform::cipher::Aes128Ecb& cipher);

  /** Tells whether a room takes one more player; without one every room does. */
  using RoomCheck = std::function<bool(const world::Room&)>;
  void setRoomCheck(RoomCheck check) { _roomCheck = std::move(check); }

  /** Deciphers the request (see `decipher`) and serves it. */
  platform::base::Result<Outgoing> dispatch(const ext::Session& session,
                                            const platform::sfs::protocol::ExtensionRequest& wire);
  /** Serves a request deciphered already (on the I/O thread that read it). */
  Outgoing dispatch(const ext::Session& session, const DecipheredRequest& deciphered);

 private:
  /** Who may send to the extension from where; an error answer's code and text when not. */
  platform::base::Status checkCaller(const ext::Session& session, const ext::Request& request,
                                     const ext::Extension* extension) const;
  Outgoing run(const ext::Session& session, const ext::Request& request, const ext::Extension& extension);
  Outgoing refuse(const ext::Session& session, const ext::Request& request, const platform::base::Error& error);

  ext::ExtensionRegistry& _extensions;
  std::string _zoneName;
  accounts::AccountStore& _accounts;
  const core::WallClock& _clock;
  core::Logger& _log;
  const platform::cipher::Aes128Ecb& _cipher;
  RoomCheck _roomCheck;
};

}  // namespace server::app
