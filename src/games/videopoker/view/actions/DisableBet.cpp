/*
 * Turns the bar's two bet buttons off in one pass, bet-max first, giving each the disabled filter
 * before `Buttonize` disables it, and then reports the end.
 */
#include "games/videopoker/view/actions/DisableBet.hpp"

#include "framework/buttons/Buttonize.hpp"
#include "framework/buttons/ButtonizeFilterCatalog.hpp"
#include "games/videopoker/view/actions/MainViewChildren.hpp"

namespace games::videopoker::view::actions {

using framework::buttons::Buttonize;
using framework::buttons::ButtonizeFilterCatalog;
using platform::display::MovieClip;

DisableBet::DisableBet(std::shared_ptr<platform::display::DisplayObjectContainer> mainView)
    : _mainView(std::move(mainView)) {}

void DisableBet::execute() {
  auto betMax = MainViewChildren::bind(*_mainView).findChild<MovieClip>(MainViewChildren::BTN_BET_MAX);
  auto bet = MainViewChildren::bind(*_mainView).child<MovieClip>(MainViewChildren::BTN_BET);
  for (const auto& button : {betMax, bet}) {
    // Bet-max is optional in the layout, so `findChild` may give null; the bet button is still
    // handled then.
    if (!button) continue;
    button->setFilters({ButtonizeFilterCatalog::FILTER_DISABLE()});
    Buttonize::me().disable(button);
  }
  reportEnd();
}

}  // namespace games::videopoker::view::actions
