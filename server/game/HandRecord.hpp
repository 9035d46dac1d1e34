#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "server/game/MiniGameOffer.hpp"

namespace server::game {

/** One hand as the server keeps it, from the deal to its settlement. */
struct HandRecord {
  enum class State {
    Dealt,    ///< first hand out; the draw is awaited
    Drawn,    ///< finished and paid
    Offered,  ///< finished with a prize held back for the double-or-nothing game on offer
    Settled,  ///< the double-or-nothing game is settled and paid
  };

  std::int64_t id = 0;
  std::int64_t userId = 0;
  int stageId = 0;
  /**
   * The connection that dealt it, numbered within one run of the server (`serverRun`); another
   * connection may take an abandoned hand over.
   */
  std::int64_t connectionId = 0;
  std::int64_t serverRun = 0;
  State state = State::Dealt;
  int betId = 0;
  int bet = 0;
  /** The dealt cards, and after the draw the final ones, in slot order. */
  std::array<int, 5> cards{};
  /** The cards left to deal, top first, while the hand is dealt. */
  std::string deck;
  /** The hand's prize: its id (0 for none) and credits. */
  int prizeId = 0;
  std::int64_t prize = 0;
  std::optional<MiniGameOffer> offer;
  /** The steps reported and the final prize, once the double-or-nothing game is settled. */
  int steps = 0;
  std::int64_t finalPrize = 0;

  bool isOpen() const { return state == State::Dealt || state == State::Offered; }
};

}  // namespace server::game
