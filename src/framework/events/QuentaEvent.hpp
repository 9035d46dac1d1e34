#pragma once

#include <any>
#include <string>
#include <utility>

namespace framework::events {

/** The framework's plain event: a type name and a data object (none by default). It does not bubble. */
struct QuentaEvent {
  explicit QuentaEvent(std::string eventType, std::any eventData = {})
      : type(std::move(eventType)), data(std::move(eventData)) {}

  std::string type;
  std::any data;
};

}  // namespace framework::events
