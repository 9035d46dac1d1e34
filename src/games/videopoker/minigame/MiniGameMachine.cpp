#include "games/videopoker/minigame/MiniGameMachine.hpp"

#include <algorithm>

namespace games::videopoker::minigame {

namespace {
// A reference between these leaves a card above it and one below it.
constexpr int LOWEST_REFERENCE = 2;
constexpr int HIGHEST_REFERENCE = 12;
}  // namespace

MiniGameMachine::MiniGameMachine(platform::random::RandomSource& random) : _random(random) {}

int MiniGameMachine::getRandomCard(std::pair<int, int> numbers) {
  const int low = std::clamp(numbers.first, LOWEST_REFERENCE, HIGHEST_REFERENCE);
  const int high = std::clamp(numbers.second - 1, low, HIGHEST_REFERENCE);
  _number = between(low, high);
  _suit = _random.below(SUITS);
  return idOf(_suit, _number);
}

// Before any reference is drawn there is nothing to be above or below; the draw then stands on the
// lowest reference, so the id is always a real card.
int MiniGameMachine::getUpperCard(bool) {
  const int reference = std::clamp(_number, LOWEST_REFERENCE, HIGHEST_REFERENCE);
  return idOf(otherSuit(), between(reference + 1, KING));
}

int MiniGameMachine::getLowerCard(bool force) {
  const int reference = std::clamp(_number, LOWEST_REFERENCE, HIGHEST_REFERENCE);
  int number = between(ACE, reference - 1);
  if (force && number == ACE && reference > ACE + 1) number = ACE + 1;
  return idOf(otherSuit(), number);
}

int MiniGameMachine::otherSuit() {
  int suit = _random.below(SUITS);
  // A source that keeps answering the reference's suit must not hang the game.
  for (int tries = 0; suit == _suit && tries < 64; ++tries) suit = _random.below(SUITS);
  if (suit == _suit) suit = (_suit + 1) % SUITS;
  return suit;
}

int MiniGameMachine::between(int low, int high) { return low + _random.below(high - low + 1); }

}  // namespace games::videopoker::minigame
