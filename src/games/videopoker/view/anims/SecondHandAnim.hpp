#pragma once

#include "games/videopoker/view/anims/CardAnim.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::view::anims {

/**
 * The deal of the replacement cards at the draw. It first sets the display's frame rate for the
 * platform. The present cards are locked and dealt in slot order, each flipping as it arrives;
 * `sigEnd` comes when the last card's flip has ended (0.2 s x cards + 0.6 s), or at once, inside
 * `execute()`, when every card was held.
 */
class SecondHandAnim : public CardAnim {
 public:
  /** Five slots: the new second-hand cards in the slots freed by the discard, null in the others. */
  SecondHandAnim(platform::tween::Tweener& tweener,
                 std::shared_ptr<platform::display::DisplayObjectContainer> container, std::vector<CardPtr> slots);

  void execute() override;
  /** The number of cards present, counted at creation. */
  int numCards() const { return _numCards; }

  platform::signals::Signal<SecondHandAnim&> sigEnd;

 private:
  void start(std::size_t slot);

  Layout _layout;
  int _numCards = 0;
};

}  // namespace games::videopoker::view::anims
