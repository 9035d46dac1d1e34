#pragma once

#include "games/videopoker/view/actions/VideoPokerAction.hpp"

namespace games::videopoker::view {
class VideoPokerMainView;
}

namespace games::videopoker::view::guide {

/** Takes the view's `guide` off the view and clears it; ends at once with itself. */
class HideGuide : public actions::VideoPokerAction {
 public:
  explicit HideGuide(VideoPokerMainView& view);
  void execute() override;

 private:
  VideoPokerMainView& _view;
};

}  // namespace games::videopoker::view::guide
