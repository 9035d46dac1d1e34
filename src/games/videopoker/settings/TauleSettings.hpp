#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Point.hpp"

namespace games::videopoker::settings {

/**
 * The text look of the pay-table rows. A row takes every colour, and every size and column value that
 * is not 0, in place of its own default. A new record has everything at 0, no `rendererPos` and no items.
 */
struct TauleSettings {
  int itemHeight = 0;
  std::uint32_t nameColor = 0;
  std::uint32_t nameColorSel = 0;
  int nameSize = 0;
  std::uint32_t valueColor = 0;
  std::uint32_t valueColorSel = 0;
  std::uint32_t valueColorIdle = 0;
  std::uint32_t valueColorResalte = 0;
  int valueSize = 0;
  /** When set, where the small pay table's row holder goes. */
  std::optional<platform::display::Point> rendererPos;
  int initColX = 0;
  int colWidth = 0;
  /** Children of the small pay-table view that play from "win" while a prize is marked. */
  std::vector<std::string> items;

  void setRendererPos(double x, double y) { rendererPos = platform::display::Point{x, y}; }
};

}  // namespace games::videopoker::settings
