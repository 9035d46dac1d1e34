#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/native/NativeAlert.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace platform::native {

/**
 * The message box of a program without a display: each alert is written to the trace and waits until
 * an input script or a test answers it by the label of a button. Alerts are answered oldest first.
 */
class ScriptedNativeAlert final : public NativeAlert {
 public:
  struct Shown {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
  };

  explicit ScriptedNativeAlert(runtime::EventLoop& loop) : _loop(loop) {}

  void show(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
            Answer answer) override;

  /** Presses the button with that label on the oldest open alert; an error when there is none. */
  base::Status answer(const std::string& label);

  /** Alerts shown and not answered yet, oldest first. */
  std::vector<Shown> open() const;
  /** Every alert shown so far. */
  const std::vector<Shown>& shown() const { return _shown; }

 private:
  struct Pending {
    Shown alert;
    Answer answer;
  };

  runtime::EventLoop& _loop;
  std::deque<Pending> _pending;
  std::vector<Shown> _shown;
};

}  // namespace platform::native
