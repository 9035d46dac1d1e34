#pragma once

#include <span>
#include <string_view>

#include "server/world/Stage.hpp"

namespace server::world {

/** The eight stages, ids 1 to 8, in three zones (1: stages 1-3, 2: stages 4-6, 3: stages 7-8). */
class StageCatalog {
 public:
  static std::span<const Stage> all();
  /** None when no stage has the id, name or room. */
  static const Stage* byId(int id);
  static const Stage* byExtensionName(std::string_view name);
  static const Stage* byRoomId(int roomId);
};

}  // namespace server::world
