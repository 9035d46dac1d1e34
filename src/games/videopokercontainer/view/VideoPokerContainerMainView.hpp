#pragma once

#include "framework/view/StateManager.hpp"
#include "platform/display/DisplayObject.hpp"

namespace games::videopokercontainer::view {

/**
 * The container's screen stack: the load and login screens, the HUD and the windows over them. It is
 * sized to the data model's canvas and takes the pointer over all of it.
 */
class VideoPokerContainerMainView final : public framework::view::StateManager {
 public:
  /** `container` is the shell the view belongs to. */
  VideoPokerContainerMainView(platform::display::DisplayObject& container, platform::tween::Tweener& tweener);

  platform::display::DisplayObject& container() const { return _container; }

 private:
  void onPlaced(platform::display::Event& event);

  platform::display::DisplayObject& _container;
  bool _filled = false;
};

}  // namespace games::videopokercontainer::view
