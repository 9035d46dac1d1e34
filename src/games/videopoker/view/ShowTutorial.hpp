#pragma once

#include "games/videopoker/view/actions/VideoPokerAction.hpp"

namespace games::videopoker::view {

class VideoPokerMainView;

/**
 * Shows the machine tutorial: a new runner over the default clip goes on top of the main view, starts,
 * and becomes the view's `tutorial`.
 *
 * @warning Never reports an end: `endListener` registers nothing.
 */
class ShowTutorial : public actions::VideoPokerAction {
 public:
  explicit ShowTutorial(VideoPokerMainView& view);

  actions::IVideoPokerAction& endListener(EndListener callback) override;
  void execute() override;

 private:
  VideoPokerMainView& _view;
};

}  // namespace games::videopoker::view
