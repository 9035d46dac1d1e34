#pragma once

#include <memory>

#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "games/videopoker/view/actions/VideoPokerAction.hpp"
#include "games/videopoker/view/ranking/VideoPokerSocialRankingPop.hpp"

namespace games::videopoker::view::ranking {

/**
 * Opens the stage ranking over the machine (the main view's "showRanking"): a cover, then the window
 * growing from scale 0 at the look settings' `rankPosition` (0.6 s, elastic), then its slots painted
 * from the ranking the view holds at that moment (`rankingList`). The window is the view's `ranking`.
 * A position from which the grown window would reach past the machine's play area, or down over the
 * machine's bottom bar, is moved just so far that the whole window stays in view above the bar, close
 * button included.
 *
 * It ends once, when the window's close button or the cover is clicked (or a slot's wait closes it):
 * the cover goes, the window lets go of everything it armed, and the end listener is called; the view
 * then takes the window away.
 */
class ShowRanking : public actions::VideoPokerAction {
 public:
  static constexpr double GROW_SECONDS = 0.6;
  /** What the player sees of the main view, in its coordinates: its middle 960 x 640. */
  static constexpr platform::display::Rectangle PLAY_AREA{32, 64, 960, 640};

  explicit ShowRanking(VideoPokerMainView& view);

  /** For `VideoPokerScreens::actions` under `SHOW_RANKING`. */
  static actions::VideoPokerActionPtr make(VideoPokerMainView& view);

  void execute() override;

  /** The window, while the view holds it. */
  std::shared_ptr<VideoPokerSocialRankingPop> popUp() const { return _popUp.lock(); }

 private:
  void end();
  /** `PLAY_AREA` down to the top of the view's bottom bar, where the window may stand. */
  static platform::display::Rectangle freeArea(const VideoPokerMainView& view);
  /** `rankPosition`, moved as little as needed to keep the window of these bounds (at scale 1) in area. */
  static platform::display::Point placeWithin(platform::display::Point at, const platform::display::Rectangle& window,
                                              const platform::display::Rectangle& area);

  std::weak_ptr<VideoPokerMainView> _view;
  platform::tween::Tweener& _tweener;
  // The view owns the window; the window holds the action until it closes.
  std::weak_ptr<VideoPokerSocialRankingPop> _popUp;
  platform::signals::ListenerId _closeListener = 0;
  std::shared_ptr<model::entities::RankingUserList> _list;
  platform::display::Point _position;
};

}  // namespace games::videopoker::view::ranking
