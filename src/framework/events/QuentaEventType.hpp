#pragma once

namespace framework::events {

/** The type names of the framework's plain events. */
struct QuentaEventType {
  static constexpr const char* ERROR = "error";
  static constexpr const char* COMPLETED = "completed";
  static constexpr const char* MESSAGE = "message";
};

}  // namespace framework::events
