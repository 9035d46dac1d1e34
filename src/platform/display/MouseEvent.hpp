#pragma once

#include "platform/display/Event.hpp"

namespace platform::display {

/**
 * A pointer event (mouse or touch). Coordinates are in stage space; `localX`/`localY` in the target's
 * own space.
 */
class MouseEvent : public Event {
 public:
  static constexpr const char* CLICK = "click";
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* MOUSE_OVER = "mouseOver";  ///< bubbles; the pointer entered the target
  static constexpr const char* MOUSE_OUT = "mouseOut";    ///< bubbles; the pointer left the target
  static constexpr const char* ROLL_OVER = "rollOver";    ///< does not bubble; sent to each object entered
  static constexpr const char* ROLL_OUT = "rollOut";      ///< does not bubble; sent to each object left
  static constexpr const char* MOUSE_WHEEL = "mouseWheel";
  /** On the stage: the pointer left the stage (window). */
  static constexpr const char* MOUSE_LEAVE = "mouseLeave";

  MouseEvent(std::string type, bool bubbles, double stageX, double stageY)
      : Event(std::move(type), bubbles), stageX(stageX), stageY(stageY) {}

  double stageX = 0;
  double stageY = 0;
  double localX = 0;
  double localY = 0;
  bool buttonDown = false;
  int delta = 0;  ///< wheel steps
};

}  // namespace platform::display
