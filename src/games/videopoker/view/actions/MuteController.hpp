#pragma once

#include <memory>

#include "games/videopoker/view/actions/VideoPokerAction.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace games::videopoker::view::actions {

/**
 * Flips the global mute and shows it on the bar's sound button (`bottomBarUI/btnSound`, optional): the
 * frame labelled "true" while muted, "false" while not.
 *
 * @warning Never reports an end.
 */
class MuteController : public VideoPokerAction {
 public:
  static constexpr const char* FRAME_MUTED = "true";
  static constexpr const char* FRAME_SOUND = "false";

  explicit MuteController(std::shared_ptr<platform::display::DisplayObjectContainer> mainView);

  void execute() override;

 private:
  std::shared_ptr<platform::display::DisplayObjectContainer> _mainView;
};

}  // namespace games::videopoker::view::actions
