#pragma once

#include <memory>

#include "games/videopoker/view/actions/VideoPokerAction.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace games::videopoker::view::actions {

/**
 * Greys out the bet-max button (when the bar has one) and the bet button; they take no clicks.
 * Built on the machine's main-view layout, whose children it reaches by name; reports its end before
 * `execute()` returns.
 */
class DisableBet : public VideoPokerAction {
 public:
  explicit DisableBet(std::shared_ptr<platform::display::DisplayObjectContainer> mainView);

  void execute() override;

 private:
  std::shared_ptr<platform::display::DisplayObjectContainer> _mainView;
};

}  // namespace games::videopoker::view::actions
