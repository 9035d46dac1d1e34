#pragma once

#include <any>
#include <string>
#include <utility>

#include "platform/display/Event.hpp"

namespace framework::login {

/** The development login box's news; not bubbling. */
class MainLoginEvent : public platform::display::Event {
 public:
  /** The player confirmed the two texts. */
  static constexpr const char* ON_VALIDATE = "onValidate";

  explicit MainLoginEvent(std::string type, std::any params = {}) : Event(std::move(type)), params(std::move(params)) {}

  std::any params;
};

}  // namespace framework::login
