/*
 * Turns the deal button off, by filter and through `Buttonize`, then reports the end.
 */
#include "games/videopoker/view/actions/DisableDeal.hpp"

#include "framework/buttons/Buttonize.hpp"
#include "framework/buttons/ButtonizeFilterCatalog.hpp"
#include "games/videopoker/view/actions/MainViewChildren.hpp"

namespace games::videopoker::view::actions {

DisableDeal::DisableDeal(std::shared_ptr<platform::display::DisplayObjectContainer> mainView)
    : _mainView(std::move(mainView)) {}

void DisableDeal::execute() {
  // The child list does not mark this button optional, unlike bet-max, so it is fetched with
  // `child` and used without a null test.
  auto deal = MainViewChildren::bind(*_mainView).child<platform::display::MovieClip>(MainViewChildren::BTN_DEAL);
  deal->setFilters({framework::buttons::ButtonizeFilterCatalog::FILTER_DISABLE()});
  framework::buttons::Buttonize::me().disable(deal);
  reportEnd();
}

}  // namespace games::videopoker::view::actions
