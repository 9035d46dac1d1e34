#pragma once

#include "platform/display/Rectangle.hpp"

namespace games::videopoker::settings {

/** The box into which the container's ranking window scales and centres a player's picture. */
struct RankingSettings {
  platform::display::Rectangle imageRect{0, 0, 81, 52};
};

}  // namespace games::videopoker::settings
