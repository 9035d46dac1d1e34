#pragma once

#include "games/videopoker/view/actions/IVideoPokerAction.hpp"

namespace games::videopoker::view::actions {

/** What the view actions share: one end listener, called at most once. */
class VideoPokerAction : public IVideoPokerAction {
 public:
  IVideoPokerAction& endListener(EndListener callback) override;

 protected:
  /** Calls the end listener, the first time only. */
  void reportEnd();
  bool ended() const { return _ended; }

 private:
  EndListener _endListener;
  bool _ended = false;
};

}  // namespace games::videopoker::view::actions
