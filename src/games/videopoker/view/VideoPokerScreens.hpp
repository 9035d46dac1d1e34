#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "games/videopoker/controller/VideoPokerMachine.hpp"
#include "games/videopoker/model/serverdata/MiniJuegoData.hpp"
#include "games/videopoker/view/IVideoPokerTableSmall.hpp"
#include "games/videopoker/view/actions/IVideoPokerAction.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::view {

class VideoPokerMainView;

/**
 * Where the main view gets the screens that stand over it and the widgets they own: the in-machine
 * pay table, the win pop-up, the mini-game, and the actions that open and close the pay-table
 * window, the guide, the win pop-up, the mini-game and the stage ranking. Each is made for the view
 * that asks, when it asks.
 *
 * Anything left empty is simply not there: its command ends at once and what follows it still runs
 * (a closed guide still removes the cover, an unshown prize still marks the winning cards), so the
 * machine never waits on a screen it does not have.
 */
struct VideoPokerScreens {
  using ActionMaker = std::function<actions::VideoPokerActionPtr(VideoPokerMainView& view)>;
  using Prize = controller::VideoPokerMachine::PrizeObject;

  // Keys of `actions`: the show actions under their command names, the close actions beside them.
  static constexpr const char* FILL_PRIZE_TABLE = "initTable";
  static constexpr const char* SHOW_GUIDE = "showGuide";
  /** Removes the view's `guide` and clears it. */
  static constexpr const char* HIDE_GUIDE = "hideGuide";
  static constexpr const char* SHOW_TABLE = "showExtendedTable";
  /** Removes the view's `tableBig` and clears it. */
  static constexpr const char* HIDE_TABLE = "hideExtendedTable";
  static constexpr const char* SHOW_PRIZE = "showPrize";
  static constexpr const char* SHOW_MINIGAME = "showMiniGame";
  static constexpr const char* HIDE_MINIGAME = "hideMiniGame";
  static constexpr const char* SHOW_RANKING = "showRanking";

  /** The in-machine pay table over the layout's `prizeTableUI`. */
  std::function<std::shared_ptr<IVideoPokerTableSmall>(VideoPokerMainView& view,
                                                       std::shared_ptr<platform::display::Sprite> prizeTableUI)>
      smallTable;
  /** The win pop-up of a "prize-info" value, filled with its credits, name and prize id. */
  std::function<platform::display::DisplayObjectPtr(VideoPokerMainView& view, const Prize& prize)> resultPop;
  /**
   * The mini-game of a "minigame-info" value. The maker connects the game's won-round signal to the
   * view's `onMiniGameWin`.
   */
  std::function<platform::display::DisplayObjectPtr(VideoPokerMainView& view,
                                                    const model::serverdata::MiniJuegoData& data)>
      miniGame;
  /** The screens' actions by the keys above. */
  std::map<std::string, ActionMaker, std::less<>> actions;
  /** The process-wide request for the guide on a prize (a touched prize name); the view listens. */
  platform::signals::Signal<int>* guideRequests = nullptr;
  /** The process-wide request for the pay-table window; the view listens. */
  platform::signals::Signal<int>* tableRequests = nullptr;
};

}  // namespace games::videopoker::view
