#pragma once

#include <memory>

#include "games/videopoker/view/actions/VideoPokerAction.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace games::videopoker::view::actions {

/**
 * Takes the view's first `VideoPokerCover` (the lowest among its direct children) off the view, at once,
 * and reports its end before `execute()` returns; without a cover it only reports its end.
 */
class HideCover : public VideoPokerAction {
 public:
  explicit HideCover(std::shared_ptr<platform::display::DisplayObjectContainer> view);

  /** Accepted for callers that ask for it; the cover still goes at once. */
  HideCover& withFadeOut();

  void execute() override;

 private:
  std::shared_ptr<platform::display::DisplayObjectContainer> _view;
};

}  // namespace games::videopoker::view::actions
