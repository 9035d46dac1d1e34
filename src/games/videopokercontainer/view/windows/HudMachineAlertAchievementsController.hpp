#pragma once

#include <memory>
#include <string>

#include "games/videopokercontainer/controller/achievements/VideoPokerAchievementUnlockController.hpp"
#include "games/videopokercontainer/model/VideoPokerStage.hpp"
#include "games/videopokercontainer/view/windows/AbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/IAbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/WindowAnalytics.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace games::videopokercontainer::view::windows {

/**
 * The stage's challenge: its stars earned, what the next star asks for, and, on a stage without a
 * star yet that has an unlock item, the progress bar that buys the next stage instead (`sigBuy`, then
 * the window closes).
 *
 * Always made with `std::make_shared`.
 */
class HudMachineAlertAchievementsController final : public AbstractWindow, public IAbstractWindow {
 public:
  static constexpr const char* SYMBOL = "AchievementAlertUI";
  static constexpr const char* BTN_CLOSE = "btnClose";
  static constexpr const char* BTN_CONTINUAR = "btnContinuar";
  static constexpr const char* LABEL = "btnContinuar/label";
  static constexpr const char* MC_UNLOCK = "mcUnlock";
  static constexpr const char* TXT_CAPTION = "txtCaption";
  static constexpr const char* TXT_TITLE = "txtTitle";
  static constexpr const char* STAR1 = "star1";
  static constexpr const char* STAR2 = "star2";
  static constexpr const char* STAR3 = "star3";
  static constexpr const char* WINDOW_BG = "windowBG";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {BTN_CLOSE, platform::assets::ChildKind::Sprite},
      {BTN_CONTINUAR, platform::assets::ChildKind::Sprite},
      {LABEL, platform::assets::ChildKind::Text},
      {MC_UNLOCK, platform::assets::ChildKind::Sprite, false,
       &controller::achievements::VideoPokerAchievementUnlockController::SCREEN},
      {TXT_CAPTION, platform::assets::ChildKind::Text},
      {TXT_TITLE, platform::assets::ChildKind::Text},
      {STAR1, platform::assets::ChildKind::Clip},
      {STAR2, platform::assets::ChildKind::Clip},
      {STAR3, platform::assets::ChildKind::Clip},
      {WINDOW_BG, platform::assets::ChildKind::Clip},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"HudMachineAlertAchievementsController", SYMBOL, CHILDREN};

  HudMachineAlertAchievementsController(const platform::assets::AssetLibrary& library,
                                        std::shared_ptr<model::VideoPokerStage> stage, PageCall page = {});

  /**
   * The caption of a stage with `stars` earned: the template "IDS_LOGRO_LITERAL" with its first "$2"
   * (the challenge type), "$4" (the prize of a type-2 challenge), "$1" (the next target) and "$3"
   * (the unlock offer on a stage without stars, else "!") filled in that order, each once.
   */
  static std::string fillWithData(const model::VideoPokerStage& stage, int stars);

  platform::display::DisplayObjectPtr view() const override { return AbstractWindow::view(); }
  platform::signals::Signal<AbstractWindow&>& sigClose() override { return AbstractWindow::sigClose(); }
  /** The unlock item the progress bar asks to buy. */
  platform::signals::Signal<int> sigBuy;

  /** The progress bar; none when the window shows none. */
  controller::achievements::VideoPokerAchievementUnlockController* unlockBar() const { return _unlock.get(); }
  platform::display::Sprite& btnContinuar() const { return *_btnContinuar; }
  platform::display::Sprite& mcUnlock() const { return *_mcUnlock; }

 private:
  void close();

  std::shared_ptr<platform::display::Sprite> _btnClose, _btnContinuar, _mcUnlock;
  std::unique_ptr<controller::achievements::VideoPokerAchievementUnlockController> _unlock;
  bool _closed = false;
};

}  // namespace games::videopokercontainer::view::windows
