/*
 * Puts the busy indicator on the screen, sets its clip playing and then reports the end;
 * `HideBusy` reverses both steps on the same layout child.
 */
#include "games/videopoker/view/actions/ShowBusy.hpp"

#include "games/videopoker/view/actions/MainViewChildren.hpp"

namespace games::videopoker::view::actions {

ShowBusy::ShowBusy(std::shared_ptr<platform::display::DisplayObjectContainer> mainView)
    : _mainView(std::move(mainView)) {}

void ShowBusy::execute() {
  auto loading = MainViewChildren::bind(*_mainView).child<platform::display::MovieClip>(MainViewChildren::LOADING);
  loading->setVisible(true);
  loading->play();
  reportEnd();
}

}  // namespace games::videopoker::view::actions
