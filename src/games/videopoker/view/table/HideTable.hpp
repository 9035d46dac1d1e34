#pragma once

#include "games/videopoker/view/actions/VideoPokerAction.hpp"

namespace games::videopoker::view {
class VideoPokerMainView;
}

namespace games::videopoker::view::table {

/** Takes the view's `tableBig` off the view and clears it; ends at once with itself. */
class HideTable : public actions::VideoPokerAction {
 public:
  explicit HideTable(VideoPokerMainView& view);
  void execute() override;

 private:
  VideoPokerMainView& _view;
};

}  // namespace games::videopoker::view::table
