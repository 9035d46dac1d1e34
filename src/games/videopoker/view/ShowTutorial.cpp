/*
 * Builds the runner on the view's own asset library and adds it to the view before starting it;
 * the `tutorial` field is set only after `start` returns.
 */
#include "games/videopoker/view/ShowTutorial.hpp"

#include "games/videopoker/view/VideoPokerMainView.hpp"

namespace games::videopoker::view {

ShowTutorial::ShowTutorial(VideoPokerMainView& view) : _view(view) {}

actions::IVideoPokerAction& ShowTutorial::endListener(EndListener) { return *this; }

void ShowTutorial::execute() {
  auto runner = std::make_shared<tutorial::VideoPokerTutorial>(_view.context().library);
  _view.addChild(runner);
  runner->start();
  _view.tutorial = std::move(runner);
}

}  // namespace games::videopoker::view
