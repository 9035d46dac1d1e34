#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"
#include "server/game/RandomSource.hpp"

namespace server::game {

/** The cards left to deal, top first. A fresh deck holds all 52 codes in random order. */
class Deck {
 public:
  /** All 52 cards, shuffled (Fisher-Yates over unbiased draws). Fails only when the source fails. */
  static platform::base::Result<Deck> shuffled(RandomSource& random);
  /** A deck read back from `text()`; none unless it is distinct valid codes. */
  static std::optional<Deck> fromText(std::string_view text);

  /** Takes the top card; the deck must not be empty. */
  int draw();
  std::size_t size() const { return _cards.size(); }
  const std::vector<int>& cards() const { return _cards; }
  /** The codes, top first, joined by ",", as stored with an open hand. */
  std::string text() const;

 private:
  explicit Deck(std::vector<int> cards) : _cards(std::move(cards)) {}
  std::vector<int> _cards;
};

}  // namespace server::game
