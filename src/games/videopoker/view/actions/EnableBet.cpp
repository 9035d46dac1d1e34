#include "games/videopoker/view/actions/EnableBet.hpp"

#include "framework/buttons/Buttonize.hpp"
#include "games/videopoker/view/actions/MainViewChildren.hpp"

namespace games::videopoker::view::actions {

using framework::buttons::Buttonize;
using platform::display::MovieClip;

EnableBet::EnableBet(std::shared_ptr<platform::display::DisplayObjectContainer> mainView)
    : _mainView(std::move(mainView)) {}

void EnableBet::execute() {
  // The two buttons come back in a different order on purpose: bet-max keeps the idle filter that
  // enabling applies, the bet button ends with none.
  if (auto betMax = MainViewChildren::bind(*_mainView).findChild<MovieClip>(MainViewChildren::BTN_BET_MAX)) {
    betMax->clearFilters();
    betMax->setMouseChildren(false);
    Buttonize::me().enable(betMax);
  }
  auto bet = MainViewChildren::bind(*_mainView).child<MovieClip>(MainViewChildren::BTN_BET);
  Buttonize::me().enable(bet);
  bet->clearFilters();
  reportEnd();
}

}  // namespace games::videopoker::view::actions
