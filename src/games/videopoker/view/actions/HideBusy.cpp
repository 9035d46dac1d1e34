/*
 * Takes the busy indicator off the screen, halts its clip and then reports the end, undoing what
 * `ShowBusy` does to the same layout child.
 */
#include "games/videopoker/view/actions/HideBusy.hpp"

#include "games/videopoker/view/actions/MainViewChildren.hpp"

namespace games::videopoker::view::actions {

HideBusy::HideBusy(std::shared_ptr<platform::display::DisplayObjectContainer> mainView)
    : _mainView(std::move(mainView)) {}

void HideBusy::execute() {
  auto loading = MainViewChildren::bind(*_mainView).child<platform::display::MovieClip>(MainViewChildren::LOADING);
  loading->setVisible(false);
  loading->stop();
  reportEnd();
}

}  // namespace games::videopoker::view::actions
