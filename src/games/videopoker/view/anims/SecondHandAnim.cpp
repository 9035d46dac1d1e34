/*
 * Deals the replacement cards one after another, passing over the slots of held cards. `execute()`
 * sets the frame rate before anything moves, then `start()` hands on from each arrival to the next
 * present slot. When none is left, the end of the last card's flip dispatches `sigEnd`.
 */
#include "games/videopoker/view/anims/SecondHandAnim.hpp"

#include <algorithm>

#include "games/videopoker/view/anims/VideoPokerFrameRate.hpp"

namespace games::videopoker::view::anims {

SecondHandAnim::SecondHandAnim(platform::tween::Tweener& tweener,
                               std::shared_ptr<platform::display::DisplayObjectContainer> container,
                               std::vector<CardPtr> slots)
    : CardAnim(tweener, std::move(container), std::move(slots)) {
  // Hops from one present card to the next: slots {null, A, null, B, null} visit 1 and 3 and count
  // 2.
  for (auto i = nextPresent(0); i != NONE; i = nextPresent(i + 1)) ++_numCards;
}

void SecondHandAnim::execute() {
  if (_container) VideoPokerFrameRate::recover(*_container);
  _layout = readSettings();
  const auto first = nextPresent(0);
  if (first == NONE) return sigEnd.dispatch(*this);
  start(first);
}

void SecondHandAnim::start(std::size_t slot) {
  const CardPtr card = _cards[slot];
  placeAtStart(*card, _layout, static_cast<int>(slot));
  card->keep();
  dealTo(card, _layout, static_cast<int>(slot), [this, slot, card] {
    const auto next = nextPresent(slot + 1);
    if (next == NONE) {
      // The draw is over once the last new card shows its face.
      onceFlipped(card, [this] { sigEnd.dispatch(*this); });
      return card->flip();
    }
    card->flip();
    start(next);
  });
}

}  // namespace games::videopoker::view::anims
