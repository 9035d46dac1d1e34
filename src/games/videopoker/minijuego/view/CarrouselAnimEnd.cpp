/*
 * Kills the tweens of a list of cards, then hands itself to an optional callback that has to be
 * registered before execute().
 */
#include "games/videopoker/minijuego/view/CarrouselAnimEnd.hpp"

namespace games::videopoker::minijuego::view {

CarrouselAnimEnd::CarrouselAnimEnd(platform::tween::Tweener& tweener, platform::display::DisplayObjectPtr clip,
                                   Cards cards)
    : _tweener(tweener), _clip(std::move(clip)), _cards(std::move(cards)) {}

CarrouselAnimEnd& CarrouselAnimEnd::withCallback(Callback callback) {
  _callback = std::move(callback);
  return *this;
}

void CarrouselAnimEnd::execute() {
  for (const auto& card : _cards)
    if (card) _tweener.killTweensOf(card.get());
  // A second execute() kills tweens again but reports no second end.
  if (_ended) return;
  _ended = true;
  if (_callback) _callback(*this);
}

}  // namespace games::videopoker::minijuego::view
