#pragma once

#include <sstream>
#include <stdexcept>
#include <string>

#include "server/game/Card.hpp"
#include "server/game/HandEvaluator.hpp"

namespace server::game::test {

/** "Q2" is the queen of suit 2: ranks A 2-9 T J Q K, suits 0-3. */
inline int card(const std::string& text) {
  static const std::string ranks = "A23456789TJQK";
  const auto rank = ranks.find(text.at(0));
  if (rank == std::string::npos || text.size() != 2 || text[1] < '0' || text[1] > '3')
    throw std::invalid_argument("bad card " + text);
  return Card::code(text[1] - '0', static_cast<int>(rank));
}

/** Five cards written "A0 K0 Q0 J0 T0". */
inline HandEvaluator::Hand hand(const std::string& text) {
  std::istringstream in(text);
  HandEvaluator::Hand cards{};
  for (auto& c : cards) {
    std::string word;
    in >> word;
    c = card(word);
  }
  return cards;
}

}  // namespace server::game::test
