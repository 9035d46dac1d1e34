#pragma once

#include "games/videopoker/view/actions/VideoPokerAction.hpp"
#include "games/videopoker/view/cards/VideoPokerCardShapes.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::view {
class VideoPokerMainView;
}

namespace games::videopoker::view::guide {

/**
 * Opens the guide over the main view on the view's `currentGuideItem` (0 or less: the first prize):
 * it drops in from above the screen to just above the middle and becomes the view's `guide`. Ends,
 * with no arguments, when the guide is closed.
 *
 * @warning While the view already holds an open guide it opens nothing and never ends.
 */
class ShowGuide : public actions::VideoPokerAction {
 public:
  /** Process-wide: a touched prize name asks for the guide on its prize id; the main view listens. */
  static inline platform::signals::Signal<int> sigShow;

  explicit ShowGuide(VideoPokerMainView& view);
  /** The card images the examples are drawn with. */
  ShowGuide& withCards(const cards::VideoPokerCardShapes* cards);
  void execute() override;

 private:
  VideoPokerMainView& _view;
  const cards::VideoPokerCardShapes* _cards = nullptr;
};

}  // namespace games::videopoker::view::guide
