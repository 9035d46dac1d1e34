#pragma once

#include <string>

#include "framework/facebook/FacebookCallback.hpp"
#include "platform/signals/Signal.hpp"

namespace framework::facebook {

/**
 * The process-wide hub between the views and the active social-network handler: any view asks for
 * an invite, poke or gift dialog here without knowing the handler, which the container connects to
 * `invite`, `poke` and `gift`. Friend ids are decimal texts and reach the handler unchanged.
 */
class FacebookSignals {
 public:
  static FacebookSignals& me();

  FacebookSignals(const FacebookSignals&) = delete;
  FacebookSignals& operator=(const FacebookSignals&) = delete;

  /** Callback, or an empty function for none. */
  platform::signals::Signal<FacebookCallback> invite;
  /** Friend's social-network id, callback. */
  platform::signals::Signal<std::string, FacebookCallback> poke;
  /** Friend's social-network id, callback. */
  platform::signals::Signal<std::string, FacebookCallback> gift;
  /** A handler's invite dialog has closed. */
  platform::signals::Signal<> inviteResponse;
  platform::signals::Signal<> pokeResponse;
  platform::signals::Signal<> giftResponse;

 private:
  FacebookSignals() = default;
};

}  // namespace framework::facebook
