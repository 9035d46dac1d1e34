#pragma once

#include <cstdint>

#include "platform/display/Event.hpp"

namespace platform::display {

/** A key pressed or released; sent to the focused object (or the stage) and bubbling. */
class KeyboardEvent : public Event {
 public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  // Key codes of the keys the game reacts to. Letters and digits use their upper-case ASCII codes.
  static constexpr int BACKSPACE = 8;
  static constexpr int TAB = 9;
  static constexpr int ENTER = 13;
  static constexpr int SHIFT = 16;
  static constexpr int CONTROL = 17;
  static constexpr int ESCAPE = 27;
  static constexpr int SPACE = 32;
  static constexpr int LEFT = 37;
  static constexpr int UP = 38;
  static constexpr int RIGHT = 39;
  static constexpr int DOWN = 40;
  static constexpr int DELETE = 46;
  static constexpr int F1 = 112;  ///< F1..F12 are 112..123
  /** The phone's back key. */
  static constexpr int BACK = 0x01000016;

  KeyboardEvent(std::string type, int keyCode, std::uint32_t charCode = 0)
      : Event(std::move(type), true), keyCode(keyCode), charCode(charCode) {}

  int keyCode = 0;
  std::uint32_t charCode = 0;  ///< the character typed, when the key types one
  bool shiftKey = false;
  bool ctrlKey = false;
};

}  // namespace platform::display
