#pragma once

#include <string_view>

namespace server::world {

/**
 * One casino of the lobby as the server defines it. Its room on the server and that room's extension
 * both carry `extensionName`; `roomId` is the room's id in the room list.
 */
struct Stage {
  int id;
  std::string_view nombre;
  std::string_view extensionName;
  int roomId;
  int faseId;
  std::string_view faseNombre;
  /** Experience level the player needs before the stage unlocks. */
  int requiredLevel;
  /** Challenge type; the challenge's three targets are the `objetivo` elements of `retoConfig`. */
  int tipoReto;
  std::string_view retoConfig;
  /** Shop item that unlocks the next stage at once; -1 for the last stage. */
  int unlockPackId;
  /** Price of travelling to the stage, reported in the login answer. */
  int travelCost;
};

}  // namespace server::world
