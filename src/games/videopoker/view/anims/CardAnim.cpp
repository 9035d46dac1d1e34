/*
 * Common ground for the card animations: it turns the settings into a layout, places cards at the
 * start, tweens them to their slots and waits for flips. Each tween and flip listener started
 * through these helpers is recorded, so that the destructor can cancel it.
 */
#include "games/videopoker/view/anims/CardAnim.hpp"

#include "games/videopoker/settings/VideoPokerSettings.hpp"

namespace games::videopoker::view::anims {

using platform::display::Point;

CardAnim::CardAnim(platform::tween::Tweener& tweener,
                   std::shared_ptr<platform::display::DisplayObjectContainer> container, std::vector<CardPtr> cards)
    : _tweener(tweener), _container(std::move(container)), _cards(std::move(cards)) {}

CardAnim::~CardAnim() {
  for (auto id : _tweens) _tweener.kill(id);
  // Cards are held weakly here, so a wait does not prolong a card's life; one already destroyed
  // has no listener left to remove.
  for (auto& wait : _flipWaits)
    if (auto card = wait.card.lock()) card->sigFlip.remove(wait.id);
}

CardAnim::Layout CardAnim::readSettings() {
  Layout layout;
  const auto s = settings::VideoPokerSettings::me().cardAnimSettings();
  // Without settings the defaults of `Layout` stand, including a deal time of 0.3 seconds.
  if (!s) return layout;
  layout.posIni = s->posIni.value_or(Point{});
  if (s->posFin) layout.posFin = *s->posFin;
  if (s->rotIni) layout.rotIni = *s->rotIni;
  if (s->rotFin) layout.rotFin = *s->rotFin;
  layout.dealSpeed = s->dealSpeed;
  return layout;
}

// `slot` must be 0 to 4, since it indexes the five-element arrays unchecked; the same holds for
// `dealTo`.
void CardAnim::placeAtStart(cards::VideoPokerCard& card, const Layout& layout, int slot) {
  card.setPosition(layout.posIni.x, layout.posIni.y);
  card.setRotation(layout.rotIni[static_cast<std::size_t>(slot)]);
  card.setVisible(true);
}

platform::tween::TweenId CardAnim::tween(const CardPtr& card, double seconds,
                                         const platform::tween::DisplayProps& props,
                                         platform::tween::TweenOptions options) {
  // Ids stay listed after their tweens finish, until the destructor passes them all to `kill`.
  const auto id = _tweener.to(card, seconds, props, std::move(options));
  _tweens.push_back(id);
  return id;
}

void CardAnim::dealTo(const CardPtr& card, const Layout& layout, int slot, std::function<void()> arrived) {
  const auto s = static_cast<std::size_t>(slot);
  tween(card, layout.dealSpeed,
        {.x = layout.posFin[s].x, .y = layout.posFin[s].y, .scale = 1, .rotation = layout.rotFin[s]},
        {.onComplete = std::move(arrived)});
}

void CardAnim::onceFlipped(const CardPtr& card, std::function<void()> fn) {
  _flipWaits.push_back({card, card->sigFlip.addOnce([fn = std::move(fn)](cards::VideoPokerCard&) { fn(); })});
}

std::size_t CardAnim::nextPresent(std::size_t from) const {
  // Capped at five because the layout has five places; a shorter card list ends the search sooner.
  // With cards only in slots 1 and 3, a search from 2 gives 3 and one from 4 gives NONE.
  const std::size_t slots = std::min<std::size_t>(_cards.size(), 5);
  for (std::size_t i = from; i < slots; ++i)
    if (_cards[i]) return i;
  return NONE;
}

}  // namespace games::videopoker::view::anims
