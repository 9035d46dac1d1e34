#include "games/videopoker/view/actions/ShowBusy.hpp"

#include "games/videopoker/view/actions/MainViewChildren.hpp"
#include "platform/assets/Child.hpp"

namespace games::videopoker::view::actions {

ShowBusy::ShowBusy(std::shared_ptr<platform::display::DisplayObjectContainer> mainView) : _mainView(std::move(mainView)) {}

void ShowBusy::execute() {
  auto loading = platform::assets::child<platform::display::MovieClip>(*_mainView, MainViewChildren::LOADING);
  loading->setVisible(true);
  loading->play();
  reportEnd();
}

}  // namespace games::videopoker::view::actions
