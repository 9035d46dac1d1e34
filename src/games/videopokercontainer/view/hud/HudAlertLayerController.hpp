#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "games/videopokercontainer/view/commands/AlertServices.hpp"
#include "games/videopokercontainer/view/commands/IAlertHost.hpp"
#include "games/videopokercontainer/view/commands/ShowAlertCommand.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopokercontainer::view::hud {

/**
 * The HUD's alert queue: every alert becomes an alert command, shown one at a time in the order
 * raised; the next runs when the one shown ends. An earned-star alert keeps only the best one waiting
 * (a lower or equal one is dropped), and a travel-to-stage alert runs at once, outside the queue.
 * When the layer first reaches the display it shows the server notifications waiting in the data
 * model, oldest first.
 *
 * The queue lives with its HUD. When the HUD closes (a re-login builds a new one), the notifications
 * still waiting to be shown go back to the data model's pending list, in their order, for the next
 * HUD's layer; the rest of the queue is dropped with the HUD.
 *
 * The layer draws nothing: the commands put their views on the HUD itself.
 */
class HudAlertLayerController final : public platform::display::Sprite {
 public:
  static constexpr const char* UNLOCKED_ACHIEVEMENT = "unlocked-achievement";
  static constexpr const char* TRAVEL_TO_STAGE = "travel-to-stage";
  static constexpr const char* SERVER_NOTIFICATION = "server-notification";

  /** Both must outlive the layer. */
  HudAlertLayerController(commands::IAlertHost& hud, const commands::AlertServices& services);
  ~HudAlertLayerController() override;

  /** Queues or runs one alert; the first may be shown before this returns. */
  void notify(const std::string& type, const std::any& data);
  /** The HUD reports a machine loading; it changes nothing. */
  void loading(bool flag);
  /**
   * Takes every notification out of the data model's pending list, oldest first, and queues it. A
   * notification is so shown once: neither a later push nor the next HUD's layer shows it again.
   */
  void checkPendingNotifications();
  /**
   * The HUD closes: the notifications not shown yet return to the front of the pending list, and the
   * layer takes no more alerts.
   */
  void close();

  /** A shop item a window asks to buy. */
  platform::signals::Signal<int> sigBuy;

  bool running() const { return _running; }
  /** The commands waiting, the one shown first. */
  const std::vector<std::shared_ptr<commands::ShowAlertCommand>>& queue() const { return _queue; }

 private:
  std::shared_ptr<commands::ShowAlertCommand> make(const std::string& type, const std::any& data, bool relayBuy);
  void startQueue();
  /** A queued command ended: that command leaves the queue, and the next one runs when it was the one shown. */
  void nextElement(const commands::ShowAlertCommand* ended);
  void abortQueue();
  /** The last queued earned-star alert, the one shown included; the queue's end when none. */
  std::vector<std::shared_ptr<commands::ShowAlertCommand>>::iterator checkQueuedAchievementsFor();
  void onAdded(platform::display::Event& event);

  commands::IAlertHost& _hud;
  const commands::AlertServices& _services;
  std::vector<std::shared_ptr<commands::ShowAlertCommand>> _queue;
  /** The command shown when the queue was aborted, until it ends. */
  std::shared_ptr<commands::ShowAlertCommand> _closing;
  /** The last command that ended, kept until the next one ends: it may still be unwinding. */
  std::shared_ptr<commands::ShowAlertCommand> _lastEnded;
  bool _running = false;
  bool _drained = false;
  bool _closed = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopokercontainer::view::hud
