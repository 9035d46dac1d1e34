#pragma once

#include "platform/display/DisplayObject.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopokercontainer::view::windows {

class AbstractWindow;

/** What every container window shows its owner: its clip and the signal it closes with. */
class IAbstractWindow {
 public:
  virtual ~IAbstractWindow() = default;

  virtual platform::display::DisplayObjectPtr view() const = 0;
  /** Dispatched once the window has closed, with the window. */
  virtual platform::signals::Signal<AbstractWindow&>& sigClose() = 0;
};

}  // namespace games::videopokercontainer::view::windows
