#pragma once

#include <memory>

#include "games/videopoker/view/actions/VideoPokerAction.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace games::videopoker::view::actions {

/**
 * Brings the bet-max button back with the buttons' idle look, and the bet button with no filter.
 * Built on the machine's main-view layout, whose children it reaches by name; reports its end before
 * `execute()` returns.
 */
class EnableBet : public VideoPokerAction {
 public:
  explicit EnableBet(std::shared_ptr<platform::display::DisplayObjectContainer> mainView);

  void execute() override;

 private:
  std::shared_ptr<platform::display::DisplayObjectContainer> _mainView;
};

}  // namespace games::videopoker::view::actions
