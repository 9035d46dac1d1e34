#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "server/game/RandomSource.hpp"

namespace server::game {

/**
 * A double-or-nothing game offered on a winning hand. The server settles its outcome when it offers
 * it: `dat` is how many steps the player will win, drawn so that each step is an even chance (the
 * player who stands after s steps is paid pi x 2^s when dat >= s, which happens with chance 2^-s).
 */
struct MiniGameOffer {
  /** Class 1 goes on after every won step; class 2 ends after one won step. */
  static constexpr int GOES_ON = 1;
  static constexpr int ONE_STEP = 2;
  /** The most steps class 1 lets a player win. */
  static constexpr int MAX_STEPS = 5;
  /** Winning hands that fill the meter; the one that fills it gets the offer. */
  static constexpr int WINS_PER_OFFER = 4;

  std::int64_t id = 0;
  int clase = GOES_ON;
  /** The layout of the game screen, 1 to 3. */
  int tipo = 1;
  int condicion = 0;
  int dat = 0;
  /** The prize it starts from: the hand's. */
  std::int64_t pi = 0;

  /** Draws an offer for the hand `id` that won `pi`; none when the random source failed. */
  static std::optional<MiniGameOffer> draw(RandomSource& random, std::int64_t id, std::int64_t pi);

  /**
   * Whether `steps` is a count the client can report for this offer: the steps won when standing (0 to
   * dat; for class 2 only 0 or 1), or dat + 2 after the losing step.
   */
  bool accepts(int steps) const;
  /** pi doubled for each step won; 0 after a lost step. Only for accepted counts. */
  std::int64_t finalPrize(int steps) const;

  /** The meter in percent after `wins` winning hands toward the next offer. */
  static int meterPercent(int wins);

  /** The `miniJuegoData` object of the answers; with `pf` once settled. */
  nlohmann::json data(std::optional<std::int64_t> pf = std::nullopt) const;
};

}  // namespace server::game
