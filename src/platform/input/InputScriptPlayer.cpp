/*
 * Feeds a parsed input script to a stage as pointer, key and text input. Starting puts every step
 * on the stage loop's timer; running a step first resolves its target to a stage point if it has
 * one. A drag adds timers of its own and counts as done only after its release. Completed steps
 * are counted until the script finishes, while a failing step cancels whatever is still pending
 * and reports the error instead.
 */
#include "platform/input/InputScriptPlayer.hpp"

#include <algorithm>

#include "platform/runtime/Trace.hpp"

namespace platform::input {

namespace {
constexpr std::int64_t kDragStepMs = 20;
}

InputScriptPlayer::InputScriptPlayer(display::Stage& stage, InputScript script)
    : _stage(stage), _script(std::move(script)) {}

// Callbacks hold only a weak reference to this flag, so one that still runs later does nothing
// instead of touching a destroyed player.
InputScriptPlayer::~InputScriptPlayer() {
  *_alive = false;
  cancel();
}

void InputScriptPlayer::schedule(std::int64_t delay, std::function<void()> fn) {
  std::weak_ptr<bool> alive = _alive;
  _tasks.push_back(_stage.loop().setTimeout(
      [alive, fn = std::move(fn)] {
        if (auto a = alive.lock(); a && *a) fn();
      },
      delay));
}

void InputScriptPlayer::start() {
  // Drops the tasks of an earlier run, so starting again replays the script from its first step.
  cancel();
  _done = 0;
  _finished = _script.steps().empty();
  if (_finished) {
    // An empty script finishes inside this call, so listeners must be connected before it.
    sigFinished.dispatch();
    return;
  }
  for (std::size_t i = 0; i < _script.steps().size(); ++i)
    schedule(_script.steps()[i].at, [this, i] { run(_script.steps()[i]); });
}

void InputScriptPlayer::cancel() {
  for (auto id : _tasks) _stage.loop().clearTimeout(id);
  _tasks.clear();
}

void InputScriptPlayer::fail(const InputStep& step, const std::string& what) {
  const std::string message = _script.source() + ":" + std::to_string(step.line) + ": " + what;
  runtime::Trace::write("input script: " + message);
  cancel();
  // Set before the signal goes out, so a listener already sees the player as finished.
  _finished = true;
  sigError.dispatch(message);
}

bool InputScriptPlayer::resolve(const InputStep& step, const InputTarget& target, display::Point& at) {
  if (!target.isPath) {
    at = target.point;
    return true;
  }
  const auto object = _stage.getChildByPath(target.path);
  if (!object) {
    fail(step, "no display object at path " + target.describe());
    return false;
  }
  const display::Rectangle b = object->getBounds(nullptr);
  if (b.isEmpty()) {
    fail(step, "display object " + target.describe() + " has no size on the stage");
    return false;
  }
  // Bounds at x 100 with width 40 give x 120.
  at = {b.x + b.width / 2, b.y + b.height / 2};
  return true;
}

void InputScriptPlayer::run(const InputStep& step) {
  display::Point at;
  const auto stepDone = [this] {
    // Steps are counted because a drag can end after later steps have run. The finished check
    // keeps a failed script from also reporting success.
    if (++_done == _script.steps().size() && !_finished) {
      _finished = true;
      sigFinished.dispatch();
    }
  };
  switch (step.kind) {
    case InputStep::Kind::Click:
      if (!resolve(step, step.target, at)) return;
      _stage.pointerMove(at.x, at.y);
      _stage.pointerDown(at.x, at.y);
      _stage.pointerUp(at.x, at.y);
      break;
    case InputStep::Kind::Press:
      if (!resolve(step, step.target, at)) return;
      _stage.pointerMove(at.x, at.y);
      _stage.pointerDown(at.x, at.y);
      break;
    case InputStep::Kind::Release:
      if (!resolve(step, step.target, at)) return;
      _stage.pointerUp(at.x, at.y);
      break;
    case InputStep::Kind::Move:
      if (!resolve(step, step.target, at)) return;
      _stage.pointerMove(at.x, at.y);
      break;
    case InputStep::Kind::Drag: {
      display::Point to;
      // Both ends are resolved before the press, so a missing end does not leave the pointer held
      // down.
      if (!resolve(step, step.target, at) || !resolve(step, step.to, to)) return;
      _stage.pointerMove(at.x, at.y);
      _stage.pointerDown(at.x, at.y);
      // A duration of 300 gives 15 moves; one below 20 would give 0 and is raised to a single
      // move.
      const std::int64_t n = std::max<std::int64_t>(1, step.duration / kDragStepMs);
      for (std::int64_t k = 1; k <= n; ++k) {
        const double f = double(k) / double(n);
        const display::Point p{at.x + (to.x - at.x) * f, at.y + (to.y - at.y) * f};
        const bool last = k == n;
        // Multiplying before dividing puts the last move exactly at the full duration: 50 ms gives
        // 2 moves, at 25 and 50. The point and flag are captured by value because this call
        // returns before the timers run.
        schedule(step.duration * k / n, [this, p, last, stepDone] {
          _stage.pointerMove(p.x, p.y);
          if (!last) return;
          _stage.pointerUp(p.x, p.y);
          stepDone();
        });
      }
      return;  // done when the release has run
    }
    case InputStep::Kind::Type: _stage.textInput(step.text); break;
    case InputStep::Kind::Host: {
      const auto space = step.text.find(' ');
      const std::string verb = step.text.substr(0, space);
      const std::string rest = space == std::string::npos ? "" : step.text.substr(space + 1);
      if (!hostCommands) return fail(step, "nothing here answers \"" + verb + "\"");
      if (auto done = hostCommands(verb, rest); !done) return fail(step, done.error().message);
      break;
    }
    case InputStep::Kind::Key:
      _stage.keyDown(step.keyCode, step.keyCode < 128 ? std::uint32_t(step.keyCode) : 0u);
      _stage.keyUp(step.keyCode, step.keyCode < 128 ? std::uint32_t(step.keyCode) : 0u);
      break;
  }
  stepDone();
}

}  // namespace platform::input
