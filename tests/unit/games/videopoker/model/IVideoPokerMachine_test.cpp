#include "games/videopoker/model/interfaces/IVideoPokerMachine.hpp"

#include <gtest/gtest.h>

namespace {

using games::videopoker::model::entities::UserData;
using games::videopoker::model::entities::UserState;
using games::videopoker::model::interfaces::IVideoPokerMachine;
using platform::signals::Signal;

// The smallest machine the container could drive: it proves the contract can be implemented as it stands.
class StubMachine : public IVideoPokerMachine {
 public:
  void handle(const std::string&) override {}
  void handleUserData(const UserData& user) override { credits = user.userState().fichas(); }
  void handleMachineData(int, std::shared_ptr<const pugi::xml_document>) override {}
  void onAction(const std::string& action, bool) override { sigAlert().dispatch(action, nullptr); }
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

  int credits = -1;

 private:
  Signal<> _ready, _slot;
  Signal<const UserState&> _prize, _state;
  Signal<int> _bet;
  Signal<const std::string&, const nlohmann::json&> _alert;
  Signal<int, const std::string&, const std::string&> _error;
};

TEST(IVideoPokerMachine, ContainerDrivesAMachineThroughTheContract) {
  StubMachine stub;
  IVideoPokerMachine& machine = stub;
  std::string alert;
  machine.sigAlert().add([&](const std::string& type, const nlohmann::json& data) {
    alert = type;
    EXPECT_TRUE(data.is_null());
  });
  machine.onAction("view-guide");
  machine.handleUserData(UserData(nlohmann::json{{"userStateData", {{"fichas", 250}}}}));
  EXPECT_EQ(alert, "view-guide");
  EXPECT_EQ(stub.credits, 250);
}

}  // namespace
