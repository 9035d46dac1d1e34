#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/videopokercontainer/model/VideoPokerStage.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopokercontainer::controller::achievements {

/**
 * The stage-unlock progress bar of the achievements window: the value the current challenge has
 * reached, its target, a bar that fills as it nears the target, and the whole bar as a button that
 * buys the unlock of the next stage. The stage is the one the window shows; it must have an unlock item.
 */
class VideoPokerAchievementUnlockController {
 public:
  using PageCall = std::function<void(const std::string& function, const std::vector<std::string>& arguments)>;

  static constexpr const char* SYMBOL = "AchievementProgressUI";
  static constexpr const char* TEXT_BANNER = "textBanner";
  static constexpr const char* TXT_ACTUAL = "txtActual";
  static constexpr const char* TXT_OBJETIVO = "txtObjetivo";
  static constexpr const char* PROGRESS_BAR = "progressBar";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {TEXT_BANNER, platform::assets::ChildKind::Clip},
      {TXT_ACTUAL, platform::assets::ChildKind::Text},
      {TXT_OBJETIVO, platform::assets::ChildKind::Text},
      {PROGRESS_BAR, platform::assets::ChildKind::Sprite},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerAchievementUnlockController", SYMBOL, CHILDREN};

  /** What the bar shows: the value reached and the target. */
  struct Progress {
    int current = 0;
    int target = 0;
    /** The bar's fill, 0 to 1: full once the target is reached or passed, and never a division by zero. */
    double fraction() const;
  };

  /** Fills the bar over `view` for the stage shown; `page` is the hosting page (external payments). */
  VideoPokerAchievementUnlockController(std::shared_ptr<platform::display::Sprite> view,
                                        std::shared_ptr<model::VideoPokerStage> stage, PageCall page = {});
  ~VideoPokerAchievementUnlockController();

  /** The challenge's progress as the data model holds it, for a stage with that many stars. */
  static Progress progressFor(int stars);

  /** A click anywhere on the bar. */
  void onBuy();
  /** Drops the buy signal's listeners. */
  void dispose();

  /** The shop item that unlocks the stage after the one shown. */
  platform::signals::Signal<int> sigBuy;

 private:
  void initializeBar();

  std::shared_ptr<platform::display::Sprite> _view;
  std::shared_ptr<model::VideoPokerStage> _stage;
  PageCall _page;
  std::shared_ptr<platform::display::TextField> _txtActual, _txtObjetivo;
  std::shared_ptr<platform::display::Sprite> _progressBar;
  platform::display::ListenerId _click = 0;
};

}  // namespace games::videopokercontainer::controller::achievements
