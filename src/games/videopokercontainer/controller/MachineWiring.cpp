/*
 * Ties one embedded machine to its controller in stages: set() waits for the view to reach the
 * stage, onOnStage() then listens for readiness and errors, and onReady() feeds the machine. A
 * zero listener id means not armed. remove() and the destructor both end the listening through
 * unwire().
 */
#include "games/videopokercontainer/controller/MachineWiring.hpp"

#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/display/Event.hpp"

namespace games::videopokercontainer::controller {

MachineWiring::MachineWiring(std::function<std::shared_ptr<Session>()> session, ErrorHandler onError)
    : _session(std::move(session)), _onError(std::move(onError)) {}

// Only the listening ends here; dispose() is left to remove().
MachineWiring::~MachineWiring() { unwire(); }

void MachineWiring::set(IHudController::MachineHandle machine) {
  if (_current.machine && _current.machine != machine.machine) remove();
  _current = std::move(machine);
  if (!_current.view) return;
  _stageListener = _current.view->addEventListener(platform::display::Event::ADDED_TO_STAGE,
                                                   [this](platform::display::Event& event) {
                                                     // Only the view's own arrival counts, not an event
                                                     // that carries another target.
                                                     if (event.target() == _current.view.get()) onOnStage();
                                                   });
}

void MachineWiring::onOnStage() {
  _current.view->removeEventListener(platform::display::Event::ADDED_TO_STAGE, _stageListener);
  _stageListener = 0;
  _current.machine->sigReady().add(this, &MachineWiring::onReady);
  _errorListener =
      _current.machine->sigError().add([this](int code, const std::string& title, const std::string& text) {
        if (_onError) _onError(code, title, text);
      });
}

void MachineWiring::onReady() {
  auto& machine = *_current.machine;
  machine.setExternalSfox(_session ? _session() : nullptr);
  machine.getTablaPremios();
  // Without user data this step is skipped; the next ready signal tries again.
  if (const auto& user = model::VideoPokerNorvelDataModel::me().userData()) machine.handleUserData(*user);
}

void MachineWiring::remove() {
  if (!_current.machine) return;
  unwire();
  // The hold is emptied before dispose(), so current() already shows no machine and a nested
  // remove() returns at once.
  auto machine = std::move(_current);
  _current = {};
  machine.machine->dispose();
}

void MachineWiring::unwire() {
  if (!_current.machine) return;
  if (_stageListener && _current.view)
    _current.view->removeEventListener(platform::display::Event::ADDED_TO_STAGE, _stageListener);
  _stageListener = 0;
  _current.machine->sigReady().removeAllOf(this);
  _current.machine->sigError().remove(_errorListener);
  _errorListener = 0;
}

}  // namespace games::videopokercontainer::controller
