#pragma once

#include "platform/display/Event.hpp"

namespace platform::display {

/**
 * A pan gesture made by dragging the pointer: sent, bubbling, to the object where the press began,
 * with the phase and the offset moved since the previous pan event of the same gesture.
 */
class PanGestureEvent : public Event {
 public:
  static constexpr const char* GESTURE_PAN = "gesturePan";

  enum class Phase { Begin, Update, End };

  PanGestureEvent(Phase phase, double offsetX, double offsetY, double stageX, double stageY)
      : Event(GESTURE_PAN, true), phase(phase), offsetX(offsetX), offsetY(offsetY), stageX(stageX), stageY(stageY) {}

  Phase phase;
  double offsetX = 0;
  double offsetY = 0;
  double stageX = 0;
  double stageY = 0;
};

}  // namespace platform::display
