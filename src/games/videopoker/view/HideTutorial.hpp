#pragma once

#include "games/videopoker/view/actions/VideoPokerAction.hpp"

namespace games::videopoker::view {

class VideoPokerMainView;

/**
 * Takes the view's `tutorial` off the view, when it is still shown there, and clears the field.
 *
 * @warning Never reports an end: `endListener` registers nothing.
 */
class HideTutorial : public actions::VideoPokerAction {
 public:
  explicit HideTutorial(VideoPokerMainView& view);

  actions::IVideoPokerAction& endListener(EndListener callback) override;
  void execute() override;

 private:
  VideoPokerMainView& _view;
};

}  // namespace games::videopoker::view
