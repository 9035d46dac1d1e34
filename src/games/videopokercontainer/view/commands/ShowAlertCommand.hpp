#pragma once

#include <any>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "games/videopokercontainer/view/commands/AlertServices.hpp"
#include "games/videopokercontainer/view/commands/IAlertHost.hpp"
#include "games/videopokercontainer/view/commands/IVideoPokerCommand.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::commands {

/**
 * One alert on the HUD: builds the view of its type (`AlertViews`), and shows it either as a blocker
 * (the window over the HUD's modal backdrop until the player closes it) or as a toast (a picture of
 * the view that rises, waits and fades by itself). A type without a view shows nothing.
 *
 * The end listener runs exactly once: when a blocker's window closes, when a toast has faded, or
 * during `execute` for a type without a view. After it the command shows no view; the views are
 * released with the command, since the end may come from inside one of their own handlers.
 *
 * Always made with `std::make_shared`.
 */
class ShowAlertCommand final : public IVideoPokerCommand, public std::enable_shared_from_this<ShowAlertCommand> {
 public:
  /** The types shown as blockers; every other type with a view is a toast. */
  static constexpr std::array<std::string_view, 11> BLOCKER_ALERTS = {
      "unlocked-machine", "game-end",     "show-achievement", "xp-required",    "travel-to-stage",    "bonus-game",
      "general-ranking",  "link-with-fb", "daily-bonus",      "ranking-window", "server-notification"};
  static constexpr double BLOCKER_SLIDE_SECONDS = 0.8;
  static constexpr double TOAST_RISE_SECONDS = 1.0;
  static constexpr double TOAST_WAIT_SECONDS = 1.0;
  static constexpr double TOAST_FADE_SECONDS = 0.5;

  ShowAlertCommand(IAlertHost& hud, const AlertServices& services, std::string type, std::any data = {});
  ~ShowAlertCommand() override;

  ShowAlertCommand& doCallback(std::function<void()> listener) override;
  /** Arms the listener for the command's request to empty the alert queue (once). */
  ShowAlertCommand& onAbortNext(std::function<void()> listener);
  /** Adds a listener to the buy relay: a shop item a window asks to buy. */
  ShowAlertCommand& onSigBuy(std::function<void(int)> listener);
  void execute() override;

  const std::string& alertType() const { return _type; }
  /** The data given; for "unlocked-machine", once executed, the stage it shows. */
  const std::any& alertData() const { return _data; }
  platform::signals::Signal<int>& sigBuy() { return _sigBuy; }
  /** The view being shown (the window, or the toast's copy); none before `execute` and after the end. */
  const platform::display::DisplayObjectPtr& alertView() const { return _shown; }
  bool executed() const { return _executed; }
  bool ended() const { return _ended; }

  static bool isBlocker(std::string_view type);
  /** The end scale of a toast on a platform. */
  static double toastEndScale(std::string_view platform);

  // ---- For the view makers (AlertViews) ----
  IAlertHost& hud() { return _hud; }
  const AlertServices& services() const { return _services; }
  void setAlertData(std::any data) { _data = std::move(data); }
  /** A blocker's window has closed: the backdrop and the window go, and the command ends. Once. */
  void closeWindow();
  /** Asks the alert queue to drop every alert waiting behind this one. */
  void abortQueue() { _sigAbort.dispatch(); }
  void relayBuy(int item) { _sigBuy.dispatch(item); }

 private:
  void showBlockerAlert(const platform::display::DisplayObjectPtr& window);
  void showToast(const platform::display::DisplayObjectPtr& view);
  /** The view drawn into a transparent picture, in a new container whose origin is the view's. */
  platform::display::DisplayObjectPtr copyAsBitmap(const platform::display::DisplayObject& view) const;
  void onHideCompleted();
  void end();

  IAlertHost& _hud;
  const AlertServices& _services;
  std::string _type;
  std::any _data;
  platform::display::DisplayObjectPtr _view;
  platform::display::DisplayObjectPtr _shown;
  /** The views of an ended alert, released with the command. */
  std::array<platform::display::DisplayObjectPtr, 2> _retired;
  bool _executed = false;
  bool _ended = false;
  bool _modal = false;
  platform::signals::Signal<> _sigEnd;
  platform::signals::Signal<> _sigAbort;
  platform::signals::Signal<int> _sigBuy;
};

}  // namespace games::videopokercontainer::view::commands
