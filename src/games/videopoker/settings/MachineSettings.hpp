#pragma once

#include <optional>

#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

namespace games::videopoker::settings {

/** The machine's ranking pop-up and two feature switches. */
struct MachineSettings {
  /** The box a ranking picture is scaled to cover (the larger of the two ratios). */
  std::optional<platform::display::Rectangle> rankThumbSize;
  /** Entries of the ranking pop-up. */
  int rankItems = 0;
  /** Where the ranking pop-up is placed. */
  std::optional<platform::display::Point> rankPosition;
  /** The first-win and mini-game tutorials may show only while this is true. */
  bool hasAdvancedTutorial = true;
  /** Whether the machine raises the show-achievement alert. */
  bool hasAchievements = true;
};

}  // namespace games::videopoker::settings
