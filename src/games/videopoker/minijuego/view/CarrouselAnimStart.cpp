/*
 * Loops a list of cards between two x positions read from the panel. Each lap is a batch of
 * delayed tweens, and the last tween's completion begins the next lap, so killing the tweens is
 * what breaks the loop.
 */
#include "games/videopoker/minijuego/view/CarrouselAnimStart.hpp"

#include "games/videopoker/minijuego/view/MiniGameViewController.hpp"
#include "platform/tween/Ease.hpp"

namespace games::videopoker::minijuego::view {

CarrouselAnimStart::CarrouselAnimStart(MiniGameViewController& panel, Cards cards)
    : _panel(panel), _cards(std::move(cards)) {}

CarrouselAnimStart& CarrouselAnimStart::withCallback(Callback callback) {
  _callback = std::move(callback);
  return *this;
}

void CarrouselAnimStart::execute() { run(); }

bool CarrouselAnimStart::running() const {
  for (const auto& card : _cards)
    if (card && _panel.tweener().isTweening(card.get())) return true;
  return false;
}

void CarrouselAnimStart::run() {
  auto& tweener = _panel.tweener();
  const double from = _panel.anchorFromX();
  const double to = _panel.anchorToX();
  // The tween holds no ownership, so a dropped carousel is not restarted by a late completion.
  // This needs the object to be owned by a shared_ptr.
  std::weak_ptr<CarrouselAnimStart> weak = weak_from_this();
  for (std::size_t k = 0; k < _cards.size(); ++k) {
    const auto& card = _cards[k];
    card->setX(from);
    platform::tween::TweenOptions options;
    // With four cards the last waits 3 s and arrives at 8 s, which is the length of a lap.
    options.delay = static_cast<double>(k) * GAP_SECONDS;
    if (k + 1 == _cards.size()) {
      options.ease = &platform::tween::ease::linear;
      // The last card's arrival starts the next run; a stopped carousel never gets here.
      options.onComplete = [weak] {
        if (auto self = weak.lock()) self->run();
      };
    }
    tweener.to(card, TRAVEL_SECONDS, platform::tween::DisplayProps{.x = to}, options);
  }
}

}  // namespace games::videopoker::minijuego::view
