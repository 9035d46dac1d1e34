#include "games/videopokercontainer/view/hud/HudAlertLayerController.hpp"

#include <algorithm>

#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/commands/AlertData.hpp"

namespace games::videopokercontainer::view::hud {

using commands::ShowAlertCommand;

HudAlertLayerController::HudAlertLayerController(commands::IAlertHost& hud, const commands::AlertServices& services)
    : _hud(hud), _services(services) {
  addEventListener(platform::display::Event::ADDED, this, &HudAlertLayerController::onAdded);
}

HudAlertLayerController::~HudAlertLayerController() { *_alive = false; }

std::shared_ptr<ShowAlertCommand> HudAlertLayerController::make(const std::string& type, const std::any& data,
                                                                bool relayBuy) {
  auto command = std::make_shared<ShowAlertCommand>(_hud, _services, type, data);
  const auto* raw = command.get();
  command->onAbortNext([this, alive = std::weak_ptr(_alive)] {
    if (!alive.expired()) abortQueue();
  });
  if (relayBuy)
    command->onSigBuy([this, alive = std::weak_ptr(_alive)](int item) {
      if (!alive.expired()) sigBuy.dispatch(item);
    });
  command->doCallback([this, alive = std::weak_ptr(_alive), raw] {
    if (!alive.expired()) nextElement(raw);
  });
  return command;
}

void HudAlertLayerController::notify(const std::string& type, const std::any& data) {
  if (_closed) return;
  if (type == TRAVEL_TO_STAGE) {
    // Outside the queue: the queue neither waits for it nor moves when it ends.
    std::make_shared<ShowAlertCommand>(_hud, _services, type, data)->execute();
    return;
  }
  if (type == UNLOCKED_ACHIEVEMENT) {
    const auto found = checkQueuedAchievementsFor();
    if (found != _queue.end()) {
      if (commands::alertWholeNumber((*found)->alertData()) >= commands::alertWholeNumber(data)) return;
      // The one shown stays until it ends; a better star then follows it rather than replacing it unseen.
      const bool shown = found == _queue.begin() && _running;
      if (!shown) {
        *found = make(type, data, true);
        return;
      }
    }
  }
  _queue.push_back(make(type, data, true));
  if (!_running && !_queue.empty()) startQueue();
}

std::vector<std::shared_ptr<ShowAlertCommand>>::iterator HudAlertLayerController::checkQueuedAchievementsFor() {
  const auto last = std::find_if(_queue.rbegin(), _queue.rend(),
                                 [](const auto& command) { return command->alertType() == UNLOCKED_ACHIEVEMENT; });
  return last == _queue.rend() ? _queue.end() : std::next(last).base();
}

void HudAlertLayerController::startQueue() {
  _running = true;
  auto head = _queue.front();  // held: it may end, and leave the queue, while it executes
  head->execute();
}

void HudAlertLayerController::nextElement(const ShowAlertCommand* ended) {
  const auto found =
      std::find_if(_queue.begin(), _queue.end(), [ended](const auto& command) { return command.get() == ended; });
  if (found == _queue.end()) {  // dropped by an abort
    if (_closing.get() == ended) _lastEnded = std::move(_closing);
    return;
  }
  const bool wasShown = found == _queue.begin() && _running;
  _lastEnded = *found;  // the command may still be unwinding its own end
  _queue.erase(found);
  if (!wasShown) return;
  if (_queue.empty())
    _running = false;
  else
    startQueue();
}

void HudAlertLayerController::abortQueue() {
  // The aborting command is the one shown: it is kept until it has finished its own closing, and its
  // end then finds the queue idle.
  if (_running && !_queue.empty()) _closing = _queue.front();
  _queue.clear();
  _running = false;
}

void HudAlertLayerController::loading(bool) {}

void HudAlertLayerController::onAdded(platform::display::Event& event) {
  if (event.target() != this || _drained) return;
  _drained = true;
  checkPendingNotifications();
}

void HudAlertLayerController::close() {
  if (_closed) return;
  _closed = true;
  auto& pending = model::VideoPokerNorvelDataModel::me().pendingNotifications();
  // Newest first, each before the others, so they return in the order they arrived.
  for (auto it = _queue.rbegin(); it != _queue.rend(); ++it) {
    const auto& command = **it;
    if (command.executed() || command.alertType() != SERVER_NOTIFICATION) continue;
    if (const auto* notification = std::any_cast<nlohmann::json>(&command.alertData())) pending.unshift(*notification);
  }
  _queue.clear();
  _running = false;
}

void HudAlertLayerController::checkPendingNotifications() {
  if (_closed) return;
  auto& pending = model::VideoPokerNorvelDataModel::me().pendingNotifications();
  while (pending.length() > 0) {
    const auto notification = pending.items().front();
    pending.shift();
    notify(SERVER_NOTIFICATION, std::any(notification));
  }
}

}  // namespace games::videopokercontainer::view::hud
