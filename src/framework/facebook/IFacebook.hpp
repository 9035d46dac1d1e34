#pragma once

#include <optional>
#include <string>

#include "framework/facebook/FacebookCallback.hpp"
#include "framework/facebook/FacebookError.hpp"
#include "framework/facebook/FacebookLinkData.hpp"
#include "framework/facebook/FacebookSession.hpp"
#include "platform/signals/Signal.hpp"

namespace framework::facebook {

/**
 * A social-network handler: one per run, chosen by the setting "platform". Every login, dialog and
 * request is bracketed by `sigBusy` and `sigReady`, so a caller can lock its screen on the first and
 * release it on the second; during a login, `sigReady` without `sigLogin` means the user closed the
 * login view. Social-network ids are decimal texts throughout.
 */
class IFacebook {
 public:
  virtual ~IFacebook() = default;

  /** Starts the handler: a session it already holds is reported on `sigLogin`, else a login begins. */
  virtual void init() = 0;
  /** Begins an interactive login; the flag has no effect. */
  virtual void login(bool flag = true) = 0;
  /** Posts the six fields to the user's feed when logged in. */
  virtual void shareLink(const std::optional<FacebookLinkData>& link = std::nullopt) = 0;
  /** Asks the social network for the user's friends. */
  virtual void getFriends() = 0;
  /** Opens the request dialog that invites friends to the game. */
  virtual void invite(FacebookCallback callback) = 0;
  /** Opens a request dialog addressed to one friend. */
  virtual void poke(const std::string& friendId, FacebookCallback callback) = 0;
  /** Opens the gift request dialog. */
  virtual void gift(const std::string& friendId, FacebookCallback callback) = 0;
  /** Logs out; `sigLogout` follows once the logout has completed. */
  virtual void logout() = 0;
  /** Hides the handler's login view. */
  virtual void close() = 0;

  /** After a successful login. */
  virtual platform::signals::Signal<const FacebookSession&>& sigLogin() = 0;
  /** A login, dialog or request is under way. */
  virtual platform::signals::Signal<>& sigBusy() = 0;
  /** The handler is idle again. */
  virtual platform::signals::Signal<>& sigReady() = 0;
  /** After a failed login or post. */
  virtual platform::signals::Signal<const FacebookError&>& sigError() = 0;
  /** Once a logout has completed. */
  virtual platform::signals::Signal<>& sigLogout() = 0;
};

}  // namespace framework::facebook
