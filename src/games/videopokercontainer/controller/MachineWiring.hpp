#pragma once

#include <functional>
#include <memory>
#include <string>

#include "games/videopokercontainer/controller/IHudController.hpp"

namespace games::videopokercontainer::controller {

/**
 * The controller's hold on the embedded machine: at most one, from the moment the machine sub-state
 * sets it until the sub-state closes. Once the machine is on the stage its errors go to the error
 * handler, and each time it is ready it gets the live session, the pay-table request and the user.
 * A machine that never becomes ready gets none of them.
 */
class MachineWiring {
 public:
  using ErrorHandler = std::function<void(int code, const std::string& title, const std::string& text)>;
  using Session = IHudController::Proxy::Session;

  /** `session` gives the proxy's live session when the machine is ready; `onError` shows its errors. */
  MachineWiring(std::function<std::shared_ptr<Session>()> session, ErrorHandler onError);
  ~MachineWiring();
  MachineWiring(const MachineWiring&) = delete;
  MachineWiring& operator=(const MachineWiring&) = delete;

  const IHudController::MachineHandle& current() const { return _current; }
  /** Replaces the current machine (an earlier one is disposed of first). */
  void set(IHudController::MachineHandle machine);
  /** Disposes of the current machine once and forgets it; nothing when there is none. */
  void remove();

 private:
  void onOnStage();
  void onReady();
  void unwire();

  std::function<std::shared_ptr<Session>()> _session;
  ErrorHandler _onError;
  IHudController::MachineHandle _current;
  platform::display::ListenerId _stageListener = 0;
  platform::signals::ListenerId _errorListener = 0;
};

}  // namespace games::videopokercontainer::controller
