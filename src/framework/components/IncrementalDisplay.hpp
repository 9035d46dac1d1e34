#pragma once

#include <memory>
#include <string>

#include "platform/display/EventDispatcher.hpp"
#include "platform/display/TextField.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/signals/Signal.hpp"

namespace framework::components {

/**
 * Drives a text field that shows a whole number. A new value is not jumped to: the display counts
 * towards it in equal steps, `STEP_DURATION_MS` apart, within `MAX_DURATION_MS`, and ends exactly on it.
 * It can also pad the number with zeros, wrap it in the win text ("you won N credits") and blink.
 *
 * After every redraw, and at the end of a blink, the display dispatches `Event::COMPLETE` on itself.
 */
class IncrementalDisplay : public platform::display::EventDispatcher {
 public:
  static constexpr int MAX_DURATION_MS = 1000;
  static constexpr int STEP_DURATION_MS = 20;
  static constexpr int BLINK_TICKS = 8;
  static constexpr std::uint32_t BLINK_WHITE = 0xFFFFFF;
  static constexpr std::uint32_t BLINK_YELLOW = 0xFFEB2B;

  /** Shows `start` at once. The win text is read from the string table now, once. */
  IncrementalDisplay(platform::runtime::EventLoop& loop, std::shared_ptr<platform::display::TextField> textField,
                     int zeroFill = 0, int start = 0, bool showText = false);
  ~IncrementalDisplay() override;

  /** Counts from the shown value to target; a running count or blink stops first. */
  void updateTo(int target);
  /** Shows value at once (-1: only redraws); a running count goes on from there to its own target. */
  void instantUpdate(int value = -1);
  /** Eight colour flashes, 120 ms apart, ending in yellow; a running count goes on. */
  void blink();
  void updateText();

  int getIncrement(int n) const { return n - _value; }
  int value() const { return _value; }
  /** Whether the count or blink started last is still running. */
  bool updating() const;

  /** A count has reached its target. */
  platform::signals::Signal<> sigCompleted;

 private:
  void onCountTick();
  void onCountComplete();
  void onBlinkTick();
  void onBlinkComplete();
  void stopTimers();

  platform::runtime::EventLoop& _loop;
  std::shared_ptr<platform::display::TextField> _textField;
  int _zeroFill;
  int _value = 0;
  int _target = 0;
  int _gap = 0;
  int _step = 0;
  bool _downward = false;
  bool _showText;
  std::string _prefix;
  std::string _suffix;
  // Counting and blinking run on timers of their own, so a blink never cuts a count loose.
  std::unique_ptr<platform::runtime::Timer> _countTimer;
  std::unique_ptr<platform::runtime::Timer> _blinkTimer;
  platform::runtime::Timer* _lastStarted = nullptr;
};

}  // namespace framework::components
