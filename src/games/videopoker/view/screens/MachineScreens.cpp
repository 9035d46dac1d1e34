/*
 * Builds the set of factories from which the main view gets its tables, windows and actions.
 * Nothing is created while the set is being built: each factory makes its object when called, with
 * the view it is given then. The two request entries are pointers to signals shared by the whole
 * process, so listeners on them hear a request whichever row sent it.
 */
#include "games/videopoker/view/screens/MachineScreens.hpp"

#include "framework/facebook/FacebookWebHandler.hpp"
#include "games/videopoker/minijuego/MiniGameScreens.hpp"
#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "games/videopoker/view/guide/HideGuide.hpp"
#include "games/videopoker/view/guide/ShowGuide.hpp"
#include "games/videopoker/view/prize/ShowPrize.hpp"
#include "games/videopoker/view/prize/VideoPokerResultPop.hpp"
#include "games/videopoker/view/ranking/ShowRanking.hpp"
#include "games/videopoker/view/table/FillPrizeTable.hpp"
#include "games/videopoker/view/table/HideTable.hpp"
#include "games/videopoker/view/table/ShowTable.hpp"
#include "games/videopoker/view/table/VideoPokerTableSmall.hpp"
#include "platform/social/SocialSdk.hpp"

namespace games::videopoker::view::screens {

VideoPokerScreens machineScreens() {
  VideoPokerScreens screens;
  screens.smallTable = [](VideoPokerMainView& view, std::shared_ptr<platform::display::Sprite> prizeTableUI) {
    return std::make_shared<table::VideoPokerTableSmall>(view.context().tweener, std::move(prizeTableUI));
  };
  auto& actions = screens.actions;
  actions[VideoPokerScreens::FILL_PRIZE_TABLE] = [](VideoPokerMainView& view) {
    return std::make_shared<table::FillPrizeTable>(view);
  };
  actions[VideoPokerScreens::SHOW_TABLE] = [](VideoPokerMainView& view) {
    return std::make_shared<table::ShowTable>(view);
  };
  actions[VideoPokerScreens::HIDE_TABLE] = [](VideoPokerMainView& view) {
    return std::make_shared<table::HideTable>(view);
  };
  actions[VideoPokerScreens::SHOW_GUIDE] = [](VideoPokerMainView& view) {
    auto show = std::make_shared<guide::ShowGuide>(view);
    // The card shapes are read from the view at the time of the request, and handed over before
    // the caller can run the action.
    show->withCards(view.cardShapes());
    return show;
  };
  actions[VideoPokerScreens::HIDE_GUIDE] = [](VideoPokerMainView& view) {
    return std::make_shared<guide::HideGuide>(view);
  };
  actions[VideoPokerScreens::SHOW_RANKING] = &ranking::ShowRanking::make;
  screens.resultPop = [](VideoPokerMainView& view, const VideoPokerScreens::Prize& won) {
    // The pop-up shares a win through a browser-canvas handler of its own, where the social network is set up.
    prize::VideoPokerResultPop::SocialHandlerMaker social;
    // Tested each time a pop-up is made, not when the set is built. Without the SDK the maker
    // stays an empty function and is passed on like that.
    if (platform::social::SocialSdk::installed()) {
      social = [](platform::display::DisplayObject& pop) {
        return std::make_shared<framework::facebook::FacebookWebHandler>(pop);
      };
    }
    auto pop = std::make_shared<prize::VideoPokerResultPop>(view.context().library, view.context().loop, social);
    // The win is set before the pop-up is returned, so the caller receives it already filled.
    pop->setData(won.wonCredits, won.currentName, won.currentWin);
    return pop;
  };
  actions[VideoPokerScreens::SHOW_PRIZE] = [](VideoPokerMainView& view) {
    return std::make_shared<prize::ShowPrize>(view);
  };
  // Static members, so these addresses stay valid however long the returned set is kept or copied.
  screens.guideRequests = &guide::ShowGuide::sigShow;
  screens.tableRequests = &table::ShowTable::sigShow;
  // Runs after the entries above are in place and works on the same set.
  minijuego::addMiniGameScreens(screens);
  return screens;
}

}  // namespace games::videopoker::view::screens
