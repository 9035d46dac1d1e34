#pragma once

namespace games::videopokercontainer::dailybonus {

/** The kinds of reward a daily bonus pays, as the server names them. */
struct DailyBonusType {
  static constexpr const char* TYPE_COINS = "FREE_CREDITS";
  static constexpr const char* TYPE_SPIN = "FREE_SPINS";
};

}  // namespace games::videopokercontainer::dailybonus
