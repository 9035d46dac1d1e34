#pragma once

namespace games::videopokercontainer::bonus {

/** The bonus games' type names, as the login answer's bonus record carries them. */
struct VideoPokerNorvelBonusTypes {
  static constexpr const char* SLOT = "BonusTimeGame_Slot";
};

}  // namespace games::videopokercontainer::bonus
