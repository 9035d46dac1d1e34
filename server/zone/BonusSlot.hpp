#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "server/game/RandomSource.hpp"

namespace server::zone {

/**
 * The bonus slot's rules: three reels, one pay line (the middle row), nine prize rows. The server
 * alone decides a spin: each reel stops at a stop drawn uniformly from its strip.
 */
class BonusSlot {
 public:
  enum Figure : int { SEVEN, BAR, BELL, CHERRY, LEMON, ORANGE, PLUM, FIGURE_COUNT };
  static constexpr int REELS = 3;
  static constexpr int STOPS = 32;
  static constexpr int PRIZE_ROWS = 9;
  using Strip = std::array<int, STOPS>;

  /** The strips; every reel holds 1 seven, 1 bar, 4 bells, 5 cherries, 6 lemons, 7 oranges and 8 plums. */
  static const std::array<Strip, REELS>& strips();
  /** Cost of a spin in credits, by bet. */
  static const std::array<int, 5>& costs();
  /** Levels that open each further bet: levels 1 to 9 play bet 0, 10 to 19 bet 1, and so on up to the last bet. */
  static constexpr int LEVELS_PER_BET = 10;
  /**
   * The bet the server names for a player's next spin (the result's `apuesta`): the highest his
   * experience level opens. A spin may stake that bet or a lower one, never a higher.
   */
  static int betFor(int level);
  /** Credits paid per credit staked, by prize row (row 0 pays most). */
  static const std::array<int, PRIZE_ROWS>& multipliers();

  /**
   * The stated return: credits paid back per credit staked, over every equally likely stop of the
   * three reels, is 31140 / 32768 (about 95.03 %).
   */
  static constexpr std::int64_t RETURN_NUMERATOR = 31140;
  static constexpr std::int64_t RETURN_DENOMINATOR = 32768;

  struct Spin {
    std::array<int, REELS> stops{};
    /** The prize row won, none when the pay line pays nothing. */
    std::optional<int> row;
  };

  /** Draws the three stops from the source; none when the source failed. */
  static std::optional<Spin> draw(game::RandomSource& random);
  /** The prize row of the pay line's figures, none when they pay nothing. */
  static std::optional<int> prizeRow(const std::array<int, REELS>& line);
  /** The figure of a reel at a stop, offset rows up (-1) or down (+1) around the strip. */
  static int figureAt(int reel, int stop, int offset = 0);

  /** The result record the client reads: the bet of the next spin, each reel's figures and spin time, the prize. */
  static nlohmann::json resultRecord(const Spin& spin, int bet, int lines, std::int64_t prize);
  /** The game record of the login answer: costs, prize-table rows and a first, unplayed result naming `bet`. */
  static nlohmann::json gameRecord(int bet);
};

}  // namespace server::zone
