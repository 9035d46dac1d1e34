#pragma once

#include <array>
#include <functional>
#include <optional>

#include "platform/display/Point.hpp"

namespace games::videopoker::view::cards {
class VideoPokerCard;
}

namespace games::videopoker::settings {

/**
 * The card deal and the hold look, read by the card animations when they execute and by the cards at
 * every display update. Positions are in the card container's space, rotations in degrees in the plane
 * of the screen; slots 0 to 4 run left to right.
 */
struct CardAnimSettings {
  /** A hold look of the settings' own, called with the card and its hold state; unset, the cards show their standard look. */
  using HoldFunction = std::function<void(view::cards::VideoPokerCard& card, bool held)>;

  std::optional<platform::display::Point> posIni;
  std::optional<std::array<platform::display::Point, 5>> posFin;
  std::optional<std::array<int, 5>> rotIni;
  std::optional<std::array<double, 5>> rotFin;
  /** Seconds per card move. */
  double dealSpeed = 0.3;
  HoldFunction holdFunction;
  /** Whether the standard hold look frees the pixels of a released card's snapshot (phones do). */
  bool holdFreesSnapshot = false;
};

}  // namespace games::videopoker::settings
