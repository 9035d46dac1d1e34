/*
 * Sinks and fades a single card with two tweens of equal length but different easing. The end
 * hangs on the fade alone: its completion hides the card, then dispatches `sigEnd`.
 */
#include "games/videopoker/view/anims/DiscardAnim.hpp"

namespace games::videopoker::view::anims {

namespace ease = platform::tween::ease;

DiscardAnim::DiscardAnim(platform::tween::Tweener& tweener,
                         std::shared_ptr<platform::display::DisplayObjectContainer> container, CardPtr card)
    : CardAnim(tweener, std::move(container), {std::move(card)}) {}

void DiscardAnim::execute() {
  const CardPtr card = targetCard();
  // A null card ends the run inside `execute()`, before any tween starts.
  if (!card) return sigEnd.dispatch(*this);
  tween(card, SECONDS, {.z = DEPTH}, {.ease = ease::backOut});
  tween(card, SECONDS, {.alpha = 0}, {.ease = ease::quintInOut, .onComplete = [this, card] {
                                        card->setVisible(false);
                                        sigEnd.dispatch(*this);
                                      }});
}

}  // namespace games::videopoker::view::anims
