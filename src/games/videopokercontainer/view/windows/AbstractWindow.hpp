#pragma once

#include "platform/display/Sprite.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopokercontainer::view::windows {

/** A window around a drawn clip: the clip is its one child from construction on. */
class AbstractWindow : public platform::display::Sprite {
 public:
  static constexpr const char* NO_VIEW = "AbstractWindow::No se especificó una vista";

  /** @throws std::invalid_argument (`NO_VIEW`) when the clip is missing. */
  explicit AbstractWindow(platform::display::DisplayObjectPtr view);

  platform::display::DisplayObjectPtr view() const { return _view; }
  platform::signals::Signal<AbstractWindow&>& sigClose() { return _sigClose; }

 private:
  platform::display::DisplayObjectPtr _view;
  platform::signals::Signal<AbstractWindow&> _sigClose;
};

}  // namespace games::videopokercontainer::view::windows
