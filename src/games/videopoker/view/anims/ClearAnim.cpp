/*
 * Runs the clearing as two chained legs per card: the gathering tweens all start in `execute()`,
 * and the end of a card's turn starts its exit. Only the exit of the lowest filled slot calls
 * `finish()`, which puts the present cards back and then dispatches `sigEnd`.
 */
#include "games/videopoker/view/anims/ClearAnim.hpp"

namespace games::videopoker::view::anims {

ClearAnim::ClearAnim(platform::tween::Tweener& tweener,
                     std::shared_ptr<platform::display::DisplayObjectContainer> container, std::vector<CardPtr> cards)
    : CardAnim(tweener, std::move(container), std::move(cards)) {}

void ClearAnim::execute() {
  _layout = readSettings();
  const auto last = nextPresent(0);  // the card of the lowest slot leaves last
  if (last == NONE) return finish();
  const auto gather = _layout.posFin[0];
  // The test comes before the decrement, so the unsigned index stops after 0: five cards give 4,
  // 3, 2, 1, 0. The lowest slot's tweens are thus created last.
  for (std::size_t slot = std::min<std::size_t>(_cards.size(), 5); slot-- > 0;) {
    const CardPtr card = _cards[slot];
    if (!card) continue;
    card->hide();
    tween(card, GATHER_SECONDS, {.x = gather.x, .y = gather.y});
    tween(card, GATHER_SECONDS, {.rotation = GATHER_ROTATION}, {.onComplete = [this, card, slot, last] {
            tween(card, LEAVE_SECONDS, {.x = LEAVE_TO.x, .y = LEAVE_TO.y},
                  {.delay = LEAVE_DELAY, .onComplete = [this, slot, last] {
                     if (slot == last) finish();
                   }});
          }});
    card->reset();
  }
}

void ClearAnim::finish() {
  for (auto& card : _cards) {
    if (!card) continue;
    card->setPosition(_layout.posIni.x, _layout.posIni.y);
    card->setRotation(REST_ROTATION);
  }
  sigEnd.dispatch(*this);
}

}  // namespace games::videopoker::view::anims
