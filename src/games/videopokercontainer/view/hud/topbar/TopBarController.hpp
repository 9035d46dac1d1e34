#pragma once

#include <memory>
#include <string>

#include "games/videopokercontainer/view/hud/topbar/TopBarAnalytics.hpp"
#include "games/videopokercontainer/view/hud/topbar/TopBarBonusController.hpp"
#include "games/videopokercontainer/view/hud/topbar/TopBarCreditsController.hpp"
#include "games/videopokercontainer/view/hud/topbar/TopBarExpController.hpp"
#include "games/videopokercontainer/view/shop/ShopController.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/browser/Browser.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::hud::topbar {

/**
 * The strip across the top of the HUD: the credits with their shop button, the free-bonus countdown
 * and the experience level with its bar, all read from the signed-in user's state. Everything the
 * player does on it leaves as a signal to the HUD. It is drawn centred on its origin.
 *
 * Its shop toggle opens the chip shop window as its child, under the bar, and closes it again; the
 * window's pack clicks leave as the bar's `sigBuy`.
 */
class TopBarController final : public platform::display::Sprite {
 public:
  static constexpr const char* SYMBOL = "VideoPokerNorvelTopView";
  static constexpr const char* MC_BONUS = "mcBonus";
  static constexpr const char* MC_CREDITS = "mcCredits";
  static constexpr const char* MC_EXP = "mcExp";
  static constexpr const char* MC_BOUNDS = "mcBounds";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {MC_BONUS, platform::assets::ChildKind::Sprite},
      {"mcBonus/txt_value", platform::assets::ChildKind::Text},
      {"mcBonus/bonus", platform::assets::ChildKind::Sprite},
      {"mcBonus/bonus/idle1", platform::assets::ChildKind::Clip},
      {"mcBonus/bonus/idle2", platform::assets::ChildKind::Clip},
      {"mcBonus/bonus/idle3", platform::assets::ChildKind::Clip},
      {"mcBonus/bonus/roll1", platform::assets::ChildKind::Clip},
      {"mcBonus/bonus/roll2", platform::assets::ChildKind::Clip},
      {"mcBonus/bonus/roll3", platform::assets::ChildKind::Clip},
      {"mcBonus/mcMask", platform::assets::ChildKind::Any},
      {MC_CREDITS, platform::assets::ChildKind::Sprite},
      {"mcCredits/txt_value", platform::assets::ChildKind::Text},
      {"mcCredits/btnBuy", platform::assets::ChildKind::Any},
      {MC_EXP, platform::assets::ChildKind::Sprite},
      {"mcExp/txt_value", platform::assets::ChildKind::Text},
      {"mcExp/txt_level", platform::assets::ChildKind::Text},
      {"mcExp/mc_level/progress", platform::assets::ChildKind::Any},
      {MC_BOUNDS, platform::assets::ChildKind::Any},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"TopBarController", SYMBOL, CHILDREN};
  static constexpr const char* SHOP_NOT_LOADED = "SHOP_NOT_LOADED";
  /** The gap between the bar and the open shop's panel. */
  static constexpr double SHOP_GAP = 24;

  /** `browser`: where the shop's terms open; none: nowhere. `pageCall`: the hosting page, where there is one. */
  TopBarController(const platform::assets::AssetLibrary& library, platform::runtime::EventLoop& loop,
                   platform::tween::Tweener& tweener, platform::browser::Browser* browser = nullptr,
                   PageCall pageCall = {});
  ~TopBarController() override;

  /** Shows the signed-in user's state without animation. */
  void initialize();
  void refresh() { initialize(); }
  /** Brings the displays to the signed-in user's state, counting. */
  void updateUserState();
  /** The shop toggle. */
  void onShowShop();
  /** Closes an open shop window without a signal. */
  void closeShop();
  void updateDisplayList() {}

  /** The open chip shop window; none while the shop is closed. */
  const std::shared_ptr<shop::ShopController>& shopWindow() const { return _shop; }
  /** The height of the bar's bounds box, as the HUD lays the holder under it (scaled with the bar). */
  double boundsHeight() const;

  TopBarBonusController& bonus() { return *_bonus; }
  TopBarCreditsController& credits() { return *_credits; }
  TopBarExpController& exp() { return *_exp; }
  const std::shared_ptr<platform::display::Sprite>& view() const { return _view; }

  platform::signals::Signal<const std::string&> sigAction;
  platform::signals::Signal<const std::string&, const std::string&> sigAlert;
  platform::signals::Signal<int> sigBuy;
  platform::signals::Signal<bool> sigShop;
  platform::signals::Signal<bool> sigExternalShop;

 private:
  void onAddedToStage(platform::display::Event& event);
  void onShopBuy(int item) { sigBuy.dispatch(item); }
  void removeShop();

  const platform::assets::AssetLibrary& _library;
  platform::runtime::EventLoop& _loop;
  platform::browser::Browser* _browser;
  PageCall _pageCall;
  std::shared_ptr<platform::display::Sprite> _view;
  std::shared_ptr<shop::ShopController> _shop;
  std::unique_ptr<TopBarBonusController> _bonus;
  std::unique_ptr<TopBarCreditsController> _credits;
  std::unique_ptr<TopBarExpController> _exp;
  bool _placed = false;
};

}  // namespace games::videopokercontainer::view::hud::topbar
