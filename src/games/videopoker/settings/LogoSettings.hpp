#pragma once

#include <string>
#include <vector>

namespace games::videopoker::settings {

/** Logo look; the machine run leaves it with an empty list, nothing reads it. */
struct LogoSettings {
  std::vector<std::string> items;
};

}  // namespace games::videopoker::settings
