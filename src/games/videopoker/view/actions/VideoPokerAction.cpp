#include "games/videopoker/view/actions/VideoPokerAction.hpp"

namespace games::videopoker::view::actions {

IVideoPokerAction& VideoPokerAction::endListener(EndListener callback) {
  _endListener = std::move(callback);
  return *this;
}

void VideoPokerAction::reportEnd() {
  if (_ended) return;
  _ended = true;
  // The listener may drop the last reference to this action: hold it for the call.
  auto keep = weak_from_this().lock();
  if (auto listener = std::move(_endListener)) listener(*this);
}

}  // namespace games::videopoker::view::actions
