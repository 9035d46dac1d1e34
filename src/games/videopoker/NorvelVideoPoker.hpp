#pragma once

#include <string>

#include "games/videopoker/MainVideoPoker.hpp"

namespace games::videopoker {

/**
 * The machine as the container uses it: `MainVideoPoker` in embedded mode, for the stage whose room
 * extension and room id it is given, over the stage's background. The container drives it through
 * `IVideoPokerMachine`, in the order that contract describes.
 *
 * Always made with `std::make_shared`.
 */
class NorvelVideoPoker : public MainVideoPoker {
 public:
  /** Stores the settings "room" (the stage's extension name) and "roomId", then builds the machine. */
  NorvelVideoPoker(Services services, platform::display::DisplayObjectPtr background, const std::string& room,
                   int roomId);
};

}  // namespace games::videopoker
