#include "games/videopoker/view/actions/EnableDeal.hpp"

#include "framework/buttons/Buttonize.hpp"
#include "games/videopoker/view/actions/MainViewChildren.hpp"
#include "platform/assets/Child.hpp"

namespace games::videopoker::view::actions {

EnableDeal::EnableDeal(std::shared_ptr<platform::display::DisplayObjectContainer> mainView)
    : _mainView(std::move(mainView)) {}

void EnableDeal::execute() {
  auto deal = platform::assets::child<platform::display::MovieClip>(*_mainView, MainViewChildren::BTN_DEAL);
  framework::buttons::Buttonize::me().enable(deal);
  deal->clearFilters();
  reportEnd();
}

}  // namespace games::videopoker::view::actions
