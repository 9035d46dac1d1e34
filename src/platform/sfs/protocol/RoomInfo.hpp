#pragma once

#include <string>

namespace platform::sfs::protocol {

/** One room as the room list describes it. */
struct RoomInfo {
  int id = -1;
  std::string name;
  int maxUsers = 0;
  int maxSpectators = 0;
  int userCount = 0;
  int spectatorCount = 0;
  bool isPrivate = false;
  bool isTemp = false;
  bool isGame = false;
  bool isLimbo = false;

  bool operator==(const RoomInfo&) const = default;
};

}  // namespace platform::sfs::protocol
