/*
 * Searches the view's direct children for a cover, removes the first one found and reports the
 * end.
 */
#include "games/videopoker/view/actions/HideCover.hpp"

#include "games/videopoker/view/actions/VideoPokerCover.hpp"

namespace games::videopoker::view::actions {

HideCover::HideCover(std::shared_ptr<platform::display::DisplayObjectContainer> view) : _view(std::move(view)) {}

HideCover& HideCover::withFadeOut() { return *this; }

void HideCover::execute() {
  platform::display::DisplayObjectPtr cover;
  for (const auto& child : _view->children())
    if (dynamic_cast<VideoPokerCover*>(child.get())) {
      // Keeps a shared reference and leaves the loop, so the child list is not changed while
      // iterated.
      cover = child;
      break;
    }
  if (cover) _view->removeChild(cover.get());
  reportEnd();
}

}  // namespace games::videopoker::view::actions
