/*
 * Calls a fake machine through the machine interface and checks what the fake recorded: one action
 * and the credits taken from the user data.
 */
#include "games/videopoker/model/interfaces/IVideoPokerMachine.hpp"

#include <gtest/gtest.h>

#include "fakes/games/videopoker/FakeMachine.hpp"

namespace {

using games::videopoker::model::entities::UserData;
using games::videopoker::model::interfaces::IVideoPokerMachine;

TEST(IVideoPokerMachine, ContainerDrivesAMachineThroughTheContract) {
  testfakes::FakeMachine fake;
  // Default arguments follow the static type, so calling through this reference tests the default
  // that the interface declares.
  IVideoPokerMachine& machine = fake;
  machine.onAction("view-guide");
  machine.handleUserData(UserData(nlohmann::json{{"userStateData", {{"fichas", 250}}}}));
  ASSERT_EQ(fake.actions.size(), 1u);
  EXPECT_EQ(fake.actions[0], (std::pair<std::string, bool>{"view-guide", true})) << "the flag defaults to true";
  EXPECT_EQ(fake.credits, 250);
}

}  // namespace
