/*
 * Derives the rooms from the stage table, lobby first, and answers lookups by a linear scan of
 * that one list.
 */
#include "server/world/RoomList.hpp"

#include <algorithm>
#include <vector>

#include "server/world/StageCatalog.hpp"

namespace server::world {

namespace {

std::vector<Room> buildRooms() {
  std::vector<Room> rooms{Room{RoomList::LOBBY_ID, "lobby", 500, nullptr}};
  for (const Stage& stage : StageCatalog::all()) {
    // The room keeps the address of the catalogue's own element, so the loop must bind by
    // reference; a copy would leave the pointer dangling.
    rooms.push_back(Room{stage.roomId, stage.extensionName, 500, &stage});
  }
  return rooms;
}

// Built on first use and never changed afterwards, which keeps the pointers and references handed
// out valid.
const std::vector<Room>& rooms() {
  static const std::vector<Room> list = buildRooms();
  return list;
}

}  // namespace

std::span<const Room> RoomList::all() { return rooms(); }

const Room& RoomList::lobby() { return rooms().front(); }

const Room* RoomList::byId(int id) {
  const auto& list = rooms();
  const auto it = std::find_if(list.begin(), list.end(), [id](const Room& room) { return room.id == id; });
  return it == list.end() ? nullptr : &*it;
}

const Room* RoomList::byName(std::string_view name) {
  const auto& list = rooms();
  const auto it = std::find_if(list.begin(), list.end(), [name](const Room& room) { return room.name == name; });
  return it == list.end() ? nullptr : &*it;
}

}  // namespace server::world
