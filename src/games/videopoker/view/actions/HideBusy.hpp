#pragma once

#include <memory>

#include "games/videopoker/view/actions/VideoPokerAction.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace games::videopoker::view::actions {

/**
 * Hides the info panel's busy indicator (`infoUI/loading`) and stops it.
 * Built on the machine's main-view layout, whose children it reaches by name; reports its end before
 * `execute()` returns.
 */
class HideBusy : public VideoPokerAction {
 public:
  explicit HideBusy(std::shared_ptr<platform::display::DisplayObjectContainer> mainView);

  void execute() override;

 private:
  std::shared_ptr<platform::display::DisplayObjectContainer> _mainView;
};

}  // namespace games::videopoker::view::actions
