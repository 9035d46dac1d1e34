#pragma once

#include <memory>
#include <optional>
#include <string>

#include "games/videopokercontainer/controller/IHudController.hpp"
#include "games/videopokercontainer/view/hud/bottombar/BottomBarMenuController.hpp"
#include "games/videopokercontainer/view/ranking/GeneralRankingController.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/net/Loader.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::hud::bottombar {

/**
 * The bar along the bottom edge of the HUD, drawn upward from its origin: the pop-up menu and, in the
 * lobby, the top-gainers strip. It follows the HUD's sub-state: entering the lobby asks the server for
 * the five top gainers and slides the strip in; entering a machine slides the strip out and hides the
 * bar's background. Whatever the player chooses leaves as a code on `sigAction`.
 *
 * One ranking request is out at a time. It ends with its answer, with an error answer, or when the
 * proxy could not send it; the next lobby entry then asks again. The menu stays above the strip.
 */
class BottomBarController final : public platform::display::Sprite {
 public:
  static constexpr const char* SYMBOL = "VideoPokerNorvelBottomView";
  static constexpr const char* BG = "bg";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {{BG, platform::assets::ChildKind::Any}};
  static constexpr platform::assets::ScreenSpec SCREEN{"BottomBarController", SYMBOL, CHILDREN};

  static constexpr int RANKING_ENTRIES = 5;
  static constexpr double SLIDE_SECONDS = 0.5;
  static constexpr double STRIP_SHOWN_Y = -173, STRIP_HIDDEN_Y = 30;
  static constexpr double STRIP_PHONE_X = 80, STRIP_RIGHT_MARGIN = 880;
  static constexpr double MENU_PHONE_X = 10, MENU_X = 35, MENU_Y = -70;
  static constexpr const char* LOBBY = "HudLobbySubState";
  static constexpr const char* MACHINE = "HudMachineSubState";

  struct Services {
    controller::IHudController& controller;
    const platform::assets::AssetLibrary& library;
    platform::runtime::EventLoop& loop;
    platform::tween::Tweener& tweener;
    platform::net::Loader* loader = nullptr;
    /** The hosting page's functions; empty where no page can be called. */
    BottomBarMenuController::PageCall pageCall = {};
  };

  explicit BottomBarController(Services services);
  ~BottomBarController() override;

  /** The HUD's sub-state: "HudLobbySubState" or "HudMachineSubState"; a repeat does nothing. */
  void setState(const std::string& state);
  const std::string& state() const { return _currentState; }
  /** Passes the social-link state to the menu; nothing before the bar is on the stage. */
  void onFBConnected(bool linked);

  BottomBarMenuController* menu() const { return _menu.get(); }
  ranking::GeneralRankingController* ranking() const { return _ranking.get(); }
  const std::shared_ptr<platform::display::DisplayObject>& background() const { return _bg; }
  bool waitingForRanking() const { return _waitingForRanking; }
  /** Forgets the ranking request still out, so nothing answers into a closed HUD. */
  void close();

  platform::signals::Signal<const std::string&>& sigAction() { return _sigAction; }

 private:
  void onAddedToStage(platform::display::Event& event);
  void requestRanking();
  void onRanking(const model::serverconn::ZoneResponse* response);
  void slideStrip(double y);
  bool onPhone() const;

  Services _services;
  std::shared_ptr<platform::display::Sprite> _view;
  std::shared_ptr<platform::display::DisplayObject> _bg;
  platform::signals::Signal<const std::string&> _sigAction;
  std::shared_ptr<BottomBarMenuController> _menu;
  std::shared_ptr<ranking::GeneralRankingController> _ranking;
  std::string _currentState;
  bool _waitingForRanking = false;
  controller::IHudController::Proxy::WaitId _rankingWait = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopokercontainer::view::hud::bottombar
