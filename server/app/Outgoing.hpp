#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "server/ext/Answer.hpp"
#include "server/world/Room.hpp"

namespace server::app {

/** What serving one extension request sends, in order: answers to the caller, pushes, then a room move. */
struct Outgoing {
  /** The room the answers come from: -1 for the zone, else the room of the extension. */
  int fromRoom = -1;
  /** The request's command, which an error answer carries when the request's change could not be stored. */
  std::string command;
  std::vector<ext::Answer> answers;
  std::vector<std::pair<std::int64_t, ext::Answer>> pushes;
  const world::Room* moveTo = nullptr;
};

}  // namespace server::app
