/*
 * Detaches the view's open guide from its parent, empties the view's pointer and reports the end
 * within the same call, guide or no guide.
 */
#include "games/videopoker/view/guide/HideGuide.hpp"

#include "games/videopoker/view/VideoPokerMainView.hpp"

namespace games::videopoker::view::guide {

HideGuide::HideGuide(VideoPokerMainView& view) : _view(view) {}

void HideGuide::execute() {
  if (auto guide = std::move(_view.guide))
    if (auto* holder = guide->parent()) holder->removeChild(guide.get());
  _view.guide.reset();
  reportEnd();
}

}  // namespace games::videopoker::view::guide
