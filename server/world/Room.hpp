#pragma once

#include <string_view>

#include "server/world/Stage.hpp"

namespace server::world {

/** A room of the zone: the lobby, or the room of one stage (named like its extension). */
struct Room {
  int id;
  std::string_view name;
  int maxUsers;
  /** The stage played in the room; none for the lobby. */
  const Stage* stage;
};

}  // namespace server::world
