#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/display/Stage.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/runtime/Scheduler.hpp"
#include "platform/signals/Signal.hpp"

namespace platform::input {

/**
 * Plays an input script on a stage, each step at its time on the stage loop's clock. A click is a move,
 * a press and a release at the centre of the named object's bounds (or at the point), so it lands on
 * whatever lies on top there, as a real click would. A drag presses, moves in 20 ms steps and releases.
 * A step naming an object that is not on the stage stops the script with an error naming the line.
 */
class InputScriptPlayer {
 public:
  InputScriptPlayer(display::Stage& stage, InputScript script);
  ~InputScriptPlayer();
  InputScriptPlayer(const InputScriptPlayer&) = delete;
  InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

  /** Schedules every step, times counted from now. */
  void start();
  void cancel();
  bool finished() const { return _finished; }

  /**
   * Runs the steps that talk to the device's dialogs or the hosting page ("answer ...", "page ..."):
   * gets the verb and the rest of the line. Without it, or when it fails, the step fails.
   */
  std::function<base::Status(const std::string& verb, const std::string& rest)> hostCommands;

  /** A step failed: "<source>:<line>: <what>". The remaining steps are dropped. */
  signals::Signal<std::string> sigError;
  /** The last step has run. */
  signals::Signal<> sigFinished;

 private:
  void run(const InputStep& step);
  bool resolve(const InputStep& step, const InputTarget& target, display::Point& at);
  void fail(const InputStep& step, const std::string& what);
  void schedule(std::int64_t delay, std::function<void()> fn);

  display::Stage& _stage;
  InputScript _script;
  std::vector<runtime::TaskId> _tasks;
  std::size_t _done = 0;
  bool _finished = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::input
