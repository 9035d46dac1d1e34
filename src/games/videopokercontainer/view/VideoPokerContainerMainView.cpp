/*
 * Lays an invisible hit area over the canvas the first time the view is placed. The constructor
 * passes the data model's canvas size to StateManager and registers onPlaced; drawing waits for
 * that event because the fallback size comes from the stage.
 */
#include "games/videopokercontainer/view/VideoPokerContainerMainView.hpp"

#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/display/Stage.hpp"

namespace games::videopokercontainer::view {

using model::VideoPokerNorvelDataModel;

VideoPokerContainerMainView::VideoPokerContainerMainView(platform::display::DisplayObject& container,
                                                         platform::tween::Tweener& tweener)
    : StateManager(tweener, VideoPokerNorvelDataModel::me().canvasSize()), _container(container) {
  addEventListener(platform::display::Event::ADDED_TO_STAGE, this, &VideoPokerContainerMainView::onPlaced);
}

// A clear rectangle over the whole canvas, so that every point of it takes the pointer.
void VideoPokerContainerMainView::onPlaced(platform::display::Event& event) {
  // Ignores the event when its target is another object, and `_filled` keeps a second placing from
  // drawing the rectangle again.
  if (event.target() != this || _filled) return;
  _filled = true;
  const auto& canvas = VideoPokerNorvelDataModel::me().canvasSize();
  const double width = canvas ? canvas->width : stage()->stageWidth();
  const double height = canvas ? canvas->height : stage()->stageHeight();
  graphics().beginFill(0x000000, 0.0);
  graphics().drawRect(0, 0, width, height);
  graphics().endFill();
}

}  // namespace games::videopokercontainer::view
