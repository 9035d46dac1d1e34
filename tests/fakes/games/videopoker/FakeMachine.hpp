#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/videopoker/model/interfaces/IVideoPokerMachine.hpp"

namespace testfakes {

/** A machine as the container and the view see it: records what it is told, raises what a test dispatches. */
class FakeMachine : public games::videopoker::model::interfaces::IVideoPokerMachine {
 public:
  using UserData = games::videopoker::model::entities::UserData;
  using UserState = games::videopoker::model::entities::UserState;
  template <typename... A>
  using Signal = platform::signals::Signal<A...>;

  void handle(const std::string& command) override { commands.push_back(command); }
  void handleUserData(const UserData& user) override { credits = user.userState().fichas(); }
  void handleMachineData(int, std::shared_ptr<const pugi::xml_document>) override {}
  void onAction(const std::string& action, bool flag) override {
    if (onActionHook) onActionHook(action);
    actions.emplace_back(action, flag);
  }
  void getTablaPremios() override {}
  void dispose() override {}
  void setExternalSfox(std::shared_ptr<framework::sfs::SmartfoxConnection>) override {}
  void setGameFinished(bool) override {}
  Signal<>& sigReady() override { return _ready; }
  Signal<const UserState&>& sigPrize() override { return _prize; }
  Signal<int>& sigBet() override { return _bet; }
  Signal<const UserState&>& sigUserState() override { return _state; }
  Signal<const std::string&, const nlohmann::json&>& sigAlert() override { return _alert; }
  Signal<int, const std::string&, const std::string&>& sigError() override { return _error; }
  Signal<>& sigSlot() override { return _slot; }

  std::vector<std::string> commands;
  /** The game actions, with their flags, in order. */
  std::vector<std::pair<std::string, bool>> actions;
  /** Runs as an action arrives, before it is recorded. */
  std::function<void(const std::string&)> onActionHook;
  /** The credits of the last user handed over; -1 before any. */
  int credits = -1;

 private:
  Signal<> _ready, _slot;
  Signal<const UserState&> _prize, _state;
  Signal<int> _bet;
  Signal<const std::string&, const nlohmann::json&> _alert;
  Signal<int, const std::string&, const std::string&> _error;
};

}  // namespace testfakes
