#pragma once

#include <any>
#include <string>
#include <utility>

#include "platform/display/Event.hpp"

namespace framework::error::view {

/** The player's answer to a `MainPopUpError`; not bubbling, not cancellable. */
class MainPopUpErrorEvent : public platform::display::Event {
 public:
  static constexpr const char* ON_OK = "onOK";
  static constexpr const char* ON_RECONNECT = "onReconnect";
  static constexpr const char* ON_RECARGAR = "onRecargar";

  explicit MainPopUpErrorEvent(std::string type, std::any params = {})
      : Event(std::move(type)), params(std::move(params)) {}

  std::any params;
};

}  // namespace framework::error::view
