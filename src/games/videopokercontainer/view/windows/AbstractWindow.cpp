/*
 * Keeps the given clip and makes it a child, after refusing a null one with an exception.
 */
#include "games/videopokercontainer/view/windows/AbstractWindow.hpp"

#include <stdexcept>

namespace games::videopokercontainer::view::windows {

AbstractWindow::AbstractWindow(platform::display::DisplayObjectPtr view) : _view(std::move(view)) {
  if (!_view) throw std::invalid_argument(NO_VIEW);
  addChild(_view);
}

}  // namespace games::videopokercontainer::view::windows
