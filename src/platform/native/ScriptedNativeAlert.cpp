/*
 * Stands in for a message box by queueing each alert until a caller names the button to press.
 * show records the alert twice, in a permanent history and in the pending queue; answer takes the
 * front of that queue and posts the completion to the event loop.
 */
#include "platform/native/ScriptedNativeAlert.hpp"

#include <algorithm>

#include "platform/runtime/Trace.hpp"

namespace platform::native {

void ScriptedNativeAlert::show(const std::string& title, const std::string& text,
                               const std::vector<std::string>& buttons, Answer answer) {
  Shown alert{title, text, buttons};
  // Two buttons OK and Cancel are traced as "[OK|Cancel]".
  std::string line = "native alert: " + title + ": " + text + " [";
  for (std::size_t i = 0; i < buttons.size(); ++i) line += (i ? "|" : "") + buttons[i];
  runtime::Trace::write(line + "]");
  _shown.push_back(alert);
  _pending.push_back({std::move(alert), std::move(answer)});
}

base::Status ScriptedNativeAlert::answer(const std::string& label) {
  if (_pending.empty()) return base::Error{1, "no native alert is open"};
  const auto& buttons = _pending.front().alert.buttons;
  const auto it = std::find(buttons.begin(), buttons.end(), label);
  // An unknown label leaves the alert open, so it can be answered again.
  if (it == buttons.end()) return base::Error{2, "the open native alert has no button \"" + label + "\""};
  // The index and the function are taken before the pop, which destroys the button list; with
  // duplicate labels the first one wins.
  const int index = static_cast<int>(it - buttons.begin());
  auto done = std::move(_pending.front().answer);
  _pending.pop_front();
  _loop.post([done = std::move(done), index] {
    if (done) done(index);
  });
  return base::okStatus();
}

std::vector<ScriptedNativeAlert::Shown> ScriptedNativeAlert::open() const {
  std::vector<Shown> alerts;
  for (const auto& pending : _pending) alerts.push_back(pending.alert);
  return alerts;
}

}  // namespace platform::native
