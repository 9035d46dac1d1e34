#include "games/videopoker/view/actions/HideBusy.hpp"

#include "games/videopoker/view/actions/MainViewChildren.hpp"
#include "platform/assets/Child.hpp"

namespace games::videopoker::view::actions {

HideBusy::HideBusy(std::shared_ptr<platform::display::DisplayObjectContainer> mainView) : _mainView(std::move(mainView)) {}

void HideBusy::execute() {
  auto loading = platform::assets::child<platform::display::MovieClip>(*_mainView, MainViewChildren::LOADING);
  loading->setVisible(false);
  loading->stop();
  reportEnd();
}

}  // namespace games::videopoker::view::actions
