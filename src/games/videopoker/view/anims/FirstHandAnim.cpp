/*
 * Deals the hand as a chain: `execute()` starts the first filled slot, and each arrival flips its
 * card and starts the next filled slot. The last arrival starts nothing more, and `sigEnd` waits
 * for that card's flip.
 */
#include "games/videopoker/view/anims/FirstHandAnim.hpp"

namespace games::videopoker::view::anims {

FirstHandAnim::FirstHandAnim(platform::tween::Tweener& tweener,
                             std::shared_ptr<platform::display::DisplayObjectContainer> container,
                             std::vector<CardPtr> cards)
    : CardAnim(tweener, std::move(container), std::move(cards)) {}

void FirstHandAnim::execute() {
  _layout = readSettings();
  const auto first = nextPresent(0);
  if (first == NONE) return sigEnd.dispatch(*this);
  start(first);
}

void FirstHandAnim::start(std::size_t slot) {
  const CardPtr card = _cards[slot];
  placeAtStart(*card, _layout, static_cast<int>(slot));
  // With slots 0, 1 and 3 filled, the arrival at 1 searches from 2 and starts 3; the arrival at 3
  // finds NONE.
  dealTo(card, _layout, static_cast<int>(slot), [this, slot, card] {
    const auto next = nextPresent(slot + 1);
    if (next == NONE) {
      // The hand is up, and can be held, once the last card shows its face.
      onceFlipped(card, [this] { sigEnd.dispatch(*this); });
      return card->flip();
    }
    card->flip();
    start(next);
  });
}

}  // namespace games::videopoker::view::anims
