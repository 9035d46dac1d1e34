/*
 * Makes decks in two ways, by shuffling the 52 codes or by reading stored text back, and deals
 * from the front of the vector. The text written by `text()` lists the undealt cards in order, so
 * a deck restored from it deals on where it stopped.
 */
#include "server/game/Deck.hpp"

#include <array>
#include <cassert>
#include <numeric>
#include <utility>

#include "server/game/Card.hpp"
#include "server/game/CodeList.hpp"

namespace server::game {

platform::base::Result<Deck> Deck::shuffled(RandomSource& random) {
  // Fisher-Yates from the top position down: step k swaps position 51 - k with one at or below it.
  constexpr std::size_t kCards = Card::COUNT;
  constexpr std::size_t kSteps = kCards - 1;
  std::array<std::uint32_t, kSteps> bounds{};
  // The bound shrinks with the positions left: step 0 picks below 52, the last step (k = 50) below
  // 2. Position 0 needs no step of its own.
  for (std::size_t k = 0; k < kSteps; ++k) bounds[k] = static_cast<std::uint32_t>(kCards - k);
  std::array<std::uint32_t, kSteps> picks{};
  if (!random.belowEach(bounds, picks)) return platform::base::Error{0, "the random source failed"};
  std::vector<int> cards(Card::COUNT);
  std::iota(cards.begin(), cards.end(), 0);
  for (std::size_t k = 0; k < kSteps; ++k) std::swap(cards[kCards - 1 - k], cards[picks[k]]);
  return Deck(std::move(cards));
}

std::optional<Deck> Deck::fromText(std::string_view text) {
  auto codes = CodeList::parse(text);
  if (!codes) return std::nullopt;
  std::array<bool, Card::COUNT> seen{};
  for (int c : *codes) {
    // Validity is tested first because the code then indexes `seen`; a repeated code refuses the
    // whole text.
    if (!Card::isValid(c) || seen[static_cast<std::size_t>(c)]) return std::nullopt;
    seen[static_cast<std::size_t>(c)] = true;
  }
  return Deck(std::move(*codes));
}

int Deck::draw() {
  assert(!_cards.empty());
  const int top = _cards.front();
  _cards.erase(_cards.begin());
  return top;
}

std::string Deck::text() const { return CodeList::join(_cards); }

}  // namespace server::game
