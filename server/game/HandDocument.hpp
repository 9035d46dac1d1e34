#pragma once

#include <array>
#include <optional>
#include <string>

#include "server/game/HandEvaluator.hpp"

namespace server::game {

/**
 * The hand document of the hand answers: the bet's ladder position (`betId`), the amount bet
 * (`totalBet`), the player's credits after the step (`credits`), the five cards in slot order (`cards`)
 * and, for a drawn hand that won, a `premio` with the credits, the prize id (`combi`) and the winning
 * slots in lighting order.
 */
class HandDocument {
 public:
  struct Content {
    int betId = 0;
    int totalBet = 0;
    std::int64_t credits = 0;
    HandEvaluator::Hand cards{};
    std::optional<HandEvaluator::Win> win;
  };

  static std::string write(const Content& content);
};

}  // namespace server::game
