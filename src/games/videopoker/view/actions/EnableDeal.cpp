/*
 * Turns the deal button back on through `Buttonize` and reports the end.
 */
#include "games/videopoker/view/actions/EnableDeal.hpp"

#include "framework/buttons/Buttonize.hpp"
#include "games/videopoker/view/actions/MainViewChildren.hpp"

namespace games::videopoker::view::actions {

EnableDeal::EnableDeal(std::shared_ptr<platform::display::DisplayObjectContainer> mainView)
    : _mainView(std::move(mainView)) {}

void EnableDeal::execute() {
  auto deal = MainViewChildren::bind(*_mainView).child<platform::display::MovieClip>(MainViewChildren::BTN_DEAL);
  framework::buttons::Buttonize::me().enable(deal);
  // Must follow `enable`, which applies the idle filter; clearing first would leave that filter on
  // the button.
  deal->clearFilters();
  reportEnd();
}

}  // namespace games::videopoker::view::actions
