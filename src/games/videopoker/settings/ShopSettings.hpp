#pragma once

#include <optional>

#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

namespace games::videopoker::settings {

/** The container's shop grid; set by the phone settings only (other platforms keep their defaults). */
struct ShopSettings {
  std::optional<platform::display::Rectangle> itemSize;
  std::optional<platform::display::Point> itemsPosition;
  int itemsPerRow = 0;
};

}  // namespace games::videopoker::settings
