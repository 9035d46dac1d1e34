#pragma once

#include <memory>
#include <vector>

#include "games/videopoker/view/actions/VideoPokerAction.hpp"
#include "games/videopoker/view/prize/VideoPokerResultPop.hpp"
#include "games/videopoker/view/tutorial/VideoPokerTutorial.hpp"
#include "platform/display/BitmapData.hpp"

namespace games::videopoker::view {
class VideoPokerMainView;
}

namespace games::videopoker::view::prize {

/**
 * Plays the view's win pop-up (`prize`): it drops in from above the screen to its middle, the credits
 * count up and pulse while the coins of its win level shower (or, on "ios" or without coins, a short
 * wait), and it shrinks away into its centre; then it ends with itself. A pop-up of 0 credits ends at
 * once without showing. The first pop-up on a device also starts the first-win tutorial.
 *
 * The pop-up never stays for ever: a coin shower that does not report its end is cut short after
 * `COINS_FALLBACK_MS`.
 */
class ShowPrize : public actions::VideoPokerAction {
 public:
  /** The first-win tutorial's text root and its completion key in the local store "vpStandalone". */
  static constexpr const char* TUTORIAL_MJ_ROOT_NAME = "IDS_TUTORIAL_BONUS_MJ_";
  static constexpr const char* TUTORIAL_CLIP = "VideoPokerOptionsTutorialUI";
  /** The first-win tutorial's clip, bound as the tutorial runner binds every tutorial clip. */
  static constexpr platform::assets::ScreenSpec TUTORIAL_SCREEN{"FirstWinTutorial", TUTORIAL_CLIP,
                                                                tutorial::VideoPokerTutorial::CHILDREN};
  static constexpr double DROP_SECONDS = 0.6;
  static constexpr double SHRINK_SECONDS = 0.6;
  /** The wait in place of the coin shower. */
  static constexpr int WAIT_MS = 1000;
  /** The longest a coin shower may take before the pop-up leaves all the same. */
  static constexpr int COINS_FALLBACK_MS = 4000;
  /** How much taller the name's picture is than the field, and how far down the field is drawn. */
  static constexpr int NAME_PICTURE_MARGIN = 5;
  static constexpr int MAX_WIN_LEVEL = 6;
  static constexpr double TUTORIAL_SECONDS = 0.7;

  explicit ShowPrize(VideoPokerMainView& view);
  ~ShowPrize() override;
  void execute() override;

  /**
   * The win level of a prize: floor(id x 6 / number of prizes of the pay table), kept within 0 to 6
   * (prize ids may run past the number of prizes; a pay table without prizes gives 0).
   */
  static int winLevelOf(int prizeId, int prizeCount);

  /** The bitmaps the action has drawn and not yet released. */
  const std::vector<std::shared_ptr<platform::display::BitmapData>>& pictures() const { return _pictures; }

 private:
  /** The win level of the pop-up's prize in the pay table in force. */
  int level() const;
  bool isIos() const;
  /** The view was disposed or destroyed while the pop-up played: nothing more is done. */
  bool viewGone() const;
  void firstWinTutorial();
  void nameToPicture();
  void onLanded();
  /** Leaves after `ms`, unless something else starts the exit first. */
  void waitThenExit(int ms);
  void exit();
  void onShrunk();

  VideoPokerMainView& _view;
  std::weak_ptr<const void> _viewLife;
  std::shared_ptr<VideoPokerResultPop> _pop;
  std::shared_ptr<platform::display::Sprite> _holder;
  std::vector<std::shared_ptr<platform::display::BitmapData>> _pictures;
  platform::display::ListenerId _coinsListener = 0;
  bool _exiting = false;
};

}  // namespace games::videopoker::view::prize
