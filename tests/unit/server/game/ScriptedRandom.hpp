#pragma once

#include <algorithm>
#include <deque>
#include <numeric>
#include <vector>

#include "server/game/RandomSource.hpp"

namespace server::game::test {

/** Hands out the 32-bit words it is given (little-endian), one for each four bytes asked, then fails. */
class ScriptedRandom final : public RandomSource {
 public:
  ScriptedRandom() = default;
  explicit ScriptedRandom(std::deque<std::uint32_t> words) : _words(std::move(words)) {}

  bool fill(std::span<std::uint8_t> bytes) override {
    ++_calls;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
      if (_words.empty()) return false;
      const std::uint32_t w = _words.front();
      _words.pop_front();
      for (std::size_t b = 0; b < 4 && i + b < bytes.size(); ++b)
        bytes[i + b] = static_cast<std::uint8_t>(w >> (8 * b));
    }
    return true;
  }

  void push(std::uint32_t word) { _words.push_back(word); }

  /** Queues the draws that make the next shuffle put `top` on top of the deck, in that order. */
  void stackDeck(const std::vector<int>& top) {
    std::vector<int> target = top;
    for (int c = 0; c < 52; ++c)
      if (std::find(top.begin(), top.end(), c) == top.end()) target.push_back(c);
    std::vector<int> cards(52);
    std::iota(cards.begin(), cards.end(), 0);
    // Undo Fisher-Yates: at step i the card meant for position i must be swapped in from j <= i.
    for (std::size_t i = 51; i > 0; --i) {
      const auto j = static_cast<std::size_t>(std::find(cards.begin(), cards.end(), target[i]) - cards.begin());
      std::swap(cards[i], cards[j]);
      push(static_cast<std::uint32_t>(j));
    }
  }

  /** Queues an offer draw: class (1 or 2), layout (1 to 3) and the steps the player will win. */
  void stackOffer(int clase, int tipo, int dat, int mostSteps) {
    push(clase == 1 ? 0u : 1u);
    push(static_cast<std::uint32_t>(tipo - 1));
    for (int i = 0; i < dat; ++i) push(1u);
    if (dat < mostSteps) push(0u);
  }

  std::size_t left() const { return _words.size(); }
  /** Calls made to the source so far. */
  int calls() const { return _calls; }

 private:
  std::deque<std::uint32_t> _words;
  int _calls = 0;
};

}  // namespace server::game::test
