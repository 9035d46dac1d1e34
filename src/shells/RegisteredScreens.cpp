/*
 * Builds the one list of screen declarations that the asset library is checked against, and hands
 * out a read-only reference to it. The initialiser names the address of each declaration, so the
 * description of a screen stays in the class that owns it. When ShellOptions::screens points to
 * this list, ShellRuntime's constructor loads the library, runs the check and throws on a failure
 * before it opens a stage. StandaloneShell builds its runtime ahead of its bar and machine, so a
 * failed check ends its start-up before either is created.
 */
#include "shells/RegisteredScreens.hpp"

#include "framework/error/view/MainPopUpError.hpp"
#include "framework/login/MainLogin.hpp"
#include "games/videopoker/minijuego/VideoPokerMiniGame.hpp"
#include "games/videopoker/minijuego/view/MiniGameViewController.hpp"
#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "games/videopoker/view/actions/MainViewChildren.hpp"
#include "games/videopoker/view/bar/VideoPokerBottomBar.hpp"
#include "games/videopoker/view/bar/VideoPokerSocialRankingButton.hpp"
#include "games/videopoker/view/cards/VideoPokerCard.hpp"
#include "games/videopoker/view/guide/VideoPokerGuide.hpp"
#include "games/videopoker/view/info/VideoPokerGameInfo.hpp"
#include "games/videopoker/view/prize/ShowPrize.hpp"
#include "games/videopoker/view/prize/VideoPokerResultPop.hpp"
#include "games/videopoker/view/ranking/VideoPokerSocialRankingPop.hpp"
#include "games/videopoker/view/table/TaulaItemRenderer.hpp"
#include "games/videopoker/view/table/TaulaItemRendererWindow.hpp"
#include "games/videopoker/view/table/VideoPokerTable.hpp"
#include "games/videopoker/view/table/VideoPokerTableSmall.hpp"
#include "games/videopoker/view/tutorial/VideoPokerTutorial.hpp"
#include "games/videopokercontainer/bonus/slot/VideoPokerBonusSlotController.hpp"
#include "games/videopokercontainer/controller/achievements/VideoPokerAchievementUnlockController.hpp"
#include "games/videopokercontainer/dailybonus/VideoPokerNorvelDailyBonus.hpp"
#include "games/videopokercontainer/view/commands/ToastViews.hpp"
#include "games/videopokercontainer/view/hud/HudTutorial.hpp"
#include "games/videopokercontainer/view/hud/bottombar/BottomBarController.hpp"
#include "games/videopokercontainer/view/hud/bottombar/BottomBarMenuController.hpp"
#include "games/videopokercontainer/view/hud/lobby/HudLobbyState.hpp"
#include "games/videopokercontainer/view/hud/machine/HudMachineSubState.hpp"
#include "games/videopokercontainer/view/hud/topbar/TopBarController.hpp"
#include "games/videopokercontainer/view/ranking/GeneralRankingController.hpp"
#include "games/videopokercontainer/view/ranking/RankingEntry.hpp"
#include "games/videopokercontainer/view/ranking/RankingWindowController.hpp"
#include "games/videopokercontainer/view/shop/ShopController.hpp"
#include "games/videopokercontainer/view/shop/ShopControllerSmall.hpp"
#include "games/videopokercontainer/view/states/LoadState.hpp"
#include "games/videopokercontainer/view/states/LoginState.hpp"
#include "games/videopokercontainer/view/states/SignedInState.hpp"
#include "games/videopokercontainer/view/windows/HudFacebookLinkController.hpp"
#include "games/videopokercontainer/view/windows/HudMOTDController.hpp"
#include "games/videopokercontainer/view/windows/HudMachineAlertAchievementsController.hpp"
#include "games/videopokercontainer/view/windows/HudMachineAlertMessage.hpp"
#include "games/videopokercontainer/view/windows/NewCasinoWindow.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "platform/ads/VideoScreen.hpp"
#include "platform/billing/StoreSheet.hpp"
#include "platform/native/DrawnToast.hpp"
#include "shells/StandaloneShell.hpp"

namespace shells {

namespace vp = games::videopoker::view;
namespace hud = games::videopokercontainer::view::hud;

// The list is built on the first call and the same object is returned by later ones; C++
// guarantees that this happens once, even if two threads arrive together. Building it on demand,
// instead of as a global object, keeps it out of the unspecified order in which static objects of
// different source files are initialised: a call made after main has begun finds the declarations
// already set up. The function takes no arguments and needs neither library nor stage, so a
// program can call it while it is still filling in its ShellOptions.
const platform::assets::ScreenRegistry& registeredScreens() {
  // An entry stands for one declaration, not one class. VideoPokerCard has five entries, one for
  // each of its drawings, and VideoPokerBonusSlotRoll has six: indexes 0 to 2 of IDLE_SCREENS and
  // again of SPIN_SCREENS. The array elements are listed singly, since the address of a whole
  // array has another type than the address of one declaration; if either array grows, the new
  // index needs its own line here. A declaration left out still compiles, but the start-up check
  // never hears of it, and a missing drawing would then show itself only when that screen is
  // created. StandaloneShell::COVER_SCREEN shows the gain: it is first created when an error is
  // shown.
  static const platform::assets::ScreenRegistry screens{
      // The framework's windows.
      &framework::error::view::MainPopUpError::SCREEN,
      // What the phone puts over the game: the store's purchase sheet, the rewarded video.
      &platform::billing::StoreSheet::SCREEN,
      &platform::ads::VideoScreen::SCREEN,
      &platform::native::DrawnToast::SCREEN,
      &framework::login::MainLogin::SCREEN,
      // The machine.
      &vp::VideoPokerMainView::SCREEN,
      &vp::actions::MainViewChildren::SCREEN,
      &vp::info::VideoPokerGameInfo::SCREEN,
      &vp::bar::VideoPokerBottomBar::SCREEN,
      &vp::bar::VideoPokerSocialRankingButton::SCREEN,
      &vp::cards::VideoPokerCard::FRONT,
      &vp::cards::VideoPokerCard::BACK,
      &vp::cards::VideoPokerCard::WIN,
      &vp::cards::VideoPokerCard::JOKER,
      &vp::cards::VideoPokerCard::HOLD_ICON,
      &vp::tutorial::VideoPokerTutorial::SCREEN,
      &vp::ranking::VideoPokerSocialRankingPop::SCREEN,
      &vp::table::VideoPokerTableSmall::SCREEN,
      &vp::table::TaulaItemRenderer::SCREEN,
      &vp::table::VideoPokerTable::SCREEN,
      &vp::table::TaulaItemRendererWindow::SCREEN,
      &vp::table::TaulaItemRendererWindow::POINTER_SCREEN,
      &vp::guide::VideoPokerGuide::SCREEN,
      &vp::prize::VideoPokerResultPop::SCREEN,
      &vp::prize::ShowPrize::TUTORIAL_SCREEN,
      &games::videopoker::minijuego::view::MiniGameViewController::SCREEN,
      &games::videopoker::minijuego::view::MiniGameViewController::BACKGROUND_SCREEN,
      &games::videopoker::minijuego::VideoPokerMiniGame::TUTORIAL_SCREEN,
      // The container's start-up.
      &games::videopokercontainer::view::states::LoadState::BACKGROUND_SCREEN,
      &games::videopokercontainer::view::states::LoadState::TEXT_SCREEN,
      &games::videopokercontainer::view::states::LoadState::PRELOADER_SCREEN,
      &games::videopokercontainer::view::states::LoginState::SCREEN,
      &games::videopokercontainer::view::states::SignedInState::SCREEN,
      &games::videopokercontainer::view::windows::VideoPokerAlertWindow::SCREEN,
      // The HUD.
      &hud::HudTutorial::SCREEN,
      &hud::topbar::TopBarController::SCREEN,
      &hud::bottombar::BottomBarController::SCREEN,
      &hud::bottombar::BottomBarMenuController::SCREEN,
      &games::videopokercontainer::view::ranking::GeneralRankingController::SCREEN,
      &games::videopokercontainer::view::ranking::RankingEntry::SCREEN,
      &games::videopokercontainer::view::ranking::RankingWindowController::LIST_PAGE,
      &games::videopokercontainer::view::ranking::RankingWindowController::RANK_PAGE,
      &hud::lobby::HudLobbyState::BG,
      &hud::lobby::HudLobbyState::ZONE1,
      &hud::lobby::HudLobbyState::ZONE2,
      &hud::lobby::HudLobbyState::ZONE3,
      &hud::lobby::HudLobbyState::LOCK,
      &hud::lobby::HudLobbyState::ARROW,
      &hud::lobby::HudLobbyUIElementsController::ACTION_SCREEN,
      &hud::lobby::HudLobbyUIElementsController::LOGIN_SCREEN,
      &hud::lobby::HudLobbyUIElementsController::SLOT_SCREEN,
      &hud::machine::HudMachineSubState::BACK_SCREEN,
      // The HUD's alerts.
      &games::videopokercontainer::view::commands::ToastViews::XP_LEVEL,
      &games::videopokercontainer::view::commands::ToastViews::ACHIEVEMENT,
      &games::videopokercontainer::view::commands::ToastViews::MINI_GAME,
      &games::videopokercontainer::view::commands::ToastViews::BONUS,
      &games::videopokercontainer::view::windows::HudMachineAlertMessage::SCREEN,
      &games::videopokercontainer::view::windows::HudFacebookLinkController::SCREEN,
      &games::videopokercontainer::view::windows::NewCasinoWindow::SCREEN,
      &games::videopokercontainer::view::windows::HudMachineAlertAchievementsController::SCREEN,
      &games::videopokercontainer::view::windows::HudMOTDController::CLOSE_SCREEN,
      &games::videopokercontainer::controller::achievements::VideoPokerAchievementUnlockController::SCREEN,
      &games::videopokercontainer::dailybonus::VideoPokerNorvelDailyBonus::SCREEN,
      // The shops.
      &games::videopokercontainer::view::shop::ShopController::SCREEN,
      &games::videopokercontainer::view::shop::ShopController::PHONE_SCREEN,
      &games::videopokercontainer::view::shop::ShopControllerSmall::SCREEN,
      &games::videopokercontainer::view::shop::ShopItemRenderer::SCREEN,
      &games::videopokercontainer::view::shop::ShopItemRenderer::PHONE_SCREEN,
      // The bonus slot and its reels' figures and strips.
      &games::videopokercontainer::bonus::slot::VideoPokerBonusSlotController::SCREEN,
      &games::videopokercontainer::bonus::slot::controller::VideoPokerBonusSlotRoll::IDLE_SCREENS[0],
      &games::videopokercontainer::bonus::slot::controller::VideoPokerBonusSlotRoll::IDLE_SCREENS[1],
      &games::videopokercontainer::bonus::slot::controller::VideoPokerBonusSlotRoll::IDLE_SCREENS[2],
      &games::videopokercontainer::bonus::slot::controller::VideoPokerBonusSlotRoll::SPIN_SCREENS[0],
      &games::videopokercontainer::bonus::slot::controller::VideoPokerBonusSlotRoll::SPIN_SCREENS[1],
      &games::videopokercontainer::bonus::slot::controller::VideoPokerBonusSlotRoll::SPIN_SCREENS[2],
      // The standalone program's own.
      &StandaloneShell::BAR_SCREEN,
      &StandaloneShell::COVER_SCREEN,
  };
  // Returning a reference is sound because the static list outlives the call and lasts until the
  // program's static objects are destroyed at exit. A caller may therefore store its address, as
  // the raw pointer in ShellOptions::screens requires, without owning or freeing it. Keep the
  // return type a reference: returned by value, the list would be a temporary, and a pointer taken
  // through it would dangle by the time ShellRuntime runs the check. Being const, it cannot be
  // extended by one caller behind the back of another.
  return screens;
}

}  // namespace shells
