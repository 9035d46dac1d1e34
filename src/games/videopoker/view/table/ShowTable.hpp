#pragma once

#include "games/videopoker/view/actions/VideoPokerAction.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::view {
class VideoPokerMainView;
}

namespace games::videopoker::view::table {

/**
 * Opens the pay-table window over the main view: it drops in from above the screen to just above the
 * middle and becomes the view's `tableBig`. Ends, with no arguments, when the window is closed.
 *
 * @warning While the view holds an open guide it opens nothing and never ends.
 */
class ShowTable : public actions::VideoPokerAction {
 public:
  /** Process-wide: a touched prize name asks for the window with its prize id; the main view listens. */
  static inline platform::signals::Signal<int> sigShow;

  explicit ShowTable(VideoPokerMainView& view);
  void execute() override;

 private:
  VideoPokerMainView& _view;
};

}  // namespace games::videopoker::view::table
