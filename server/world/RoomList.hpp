#pragma once

#include <span>
#include <string_view>

#include "server/world/Room.hpp"

namespace server::world {

/** The zone's rooms: "lobby" (id 1, where auto-join puts a player) and one room per stage. */
class RoomList {
 public:
  static constexpr int LOBBY_ID = 1;

  static std::span<const Room> all();
  static const Room& lobby();
  /** The room auto-join puts a player in. */
  static const Room& autoJoinRoom() { return lobby(); }
  /** None when no room has the id or name. */
  static const Room* byId(int id);
  static const Room* byName(std::string_view name);
};

}  // namespace server::world
