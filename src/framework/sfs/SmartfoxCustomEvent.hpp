#pragma once

#include <optional>
#include <string>

#include "framework/events/QuentaEvent.hpp"
#include "platform/sfs/SmartFoxClient.hpp"
#include "platform/sfs/protocol/SfsObject.hpp"

namespace framework::sfs {

/**
 * The events of a session (`SmartfoxConnection`), dispatched as `QuentaEvent`s whose data holds the
 * event's `Params`; `paramsOf` reads them back.
 */
class SmartfoxCustomEvent : public events::QuentaEvent {
 public:
  /** The session stands in the room it wants; params: the room. */
  static constexpr const char* ON_READY = "onReady";
  /** Never raised. */
  static constexpr const char* ON_CONNECTED = "onConnected";
  /** The login was refused (params `err`: the answer's value) or joining a room failed (params `msg`). */
  static constexpr const char* ON_ERROR = "onError";
  /** The connection was lost or closed, or could not be made in time; params `msg`. */
  static constexpr const char* ON_CONNECTION_ERROR = "onConnectionError";
  /** Never raised. */
  static constexpr const char* ON_LOGIN_ERROR = "onLoginError";
  /** The library's administrator message, passed on; params `message`. */
  static constexpr const char* ON_ADMIN_MESSAGE = "onAdminMessage";
  /** The library's moderator message, passed on; params `message` and `sender` (user id, -1 when unknown). */
  static constexpr const char* ON_MODERATOR_MESSAGE = "onModeratorMessage";

  struct Params {
    platform::sfs::protocol::SfsObject fields;
    std::optional<platform::sfs::Room> room;
  };

  SmartfoxCustomEvent(std::string type, Params params);

  /** The params of an event a session raised; null for any other event. */
  static const Params* paramsOf(const events::QuentaEvent& event);
};

}  // namespace framework::sfs
