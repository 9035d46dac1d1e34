/*
 * Detaches the tutorial runner while the field still owns it, so the raw pointer given to
 * `removeChild` is valid, then releases the field.
 */
#include "games/videopoker/view/HideTutorial.hpp"

#include "games/videopoker/view/VideoPokerMainView.hpp"

namespace games::videopoker::view {

HideTutorial::HideTutorial(VideoPokerMainView& view) : _view(view) {}

actions::IVideoPokerAction& HideTutorial::endListener(EndListener) { return *this; }

void HideTutorial::execute() {
  if (_view.tutorial && _view.tutorial->parent() == &_view) _view.removeChild(_view.tutorial.get());
  _view.tutorial.reset();
}

}  // namespace games::videopoker::view
