#pragma once

#include <string_view>

namespace games::videopoker::model::entities {

/**
 * Numbers as the server's documents write them, read leniently: blanks around the number are
 * ignored, a fraction is cut off, and anything that is not a number reads as 0. Whole numbers are
 * 32-bit signed; a value beyond that range is held at its nearest end.
 */
class LenientNumber {
 public:
  static int toInt(std::string_view text);
  static double toReal(std::string_view text);
  /** Truncates towards zero; not-a-number reads 0, values beyond the 32-bit range are held at its ends. */
  static int clampToInt(double value);
};

}  // namespace games::videopoker::model::entities
