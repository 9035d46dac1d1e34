#include "games/videopoker/NorvelVideoPoker.hpp"

#include "framework/config/ConfigData.hpp"

namespace games::videopoker {

namespace {

// The settings must hold the stage before the machine is built.
MainVideoPoker::Services storeRoom(MainVideoPoker::Services services, const std::string& room, int roomId) {
  auto& settings = framework::config::ConfigData::me();
  settings.setValue("room", room);
  settings.setValue("roomId", roomId);
  return services;
}

}  // namespace

NorvelVideoPoker::NorvelVideoPoker(Services services, platform::display::DisplayObjectPtr background,
                                   const std::string& room, int roomId)
    : MainVideoPoker(storeRoom(std::move(services), room, roomId), false, std::move(background)) {}

}  // namespace games::videopoker
