#pragma once

#include "games/videopoker/view/anims/CardAnim.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::view::anims {

/**
 * The deal of the first hand: the cards move one after the other from the deck to their slots
 * (`dealSpeed` each), each flips as it arrives and sets the next one off. `sigEnd` comes as the last
 * card arrives, while its flip still runs.
 */
class FirstHandAnim : public CardAnim {
 public:
  /** The five new first-hand cards in slot order, added to the container hidden. */
  FirstHandAnim(platform::tween::Tweener& tweener, std::shared_ptr<platform::display::DisplayObjectContainer> container,
                std::vector<CardPtr> cards);

  void execute() override;

  platform::signals::Signal<FirstHandAnim&> sigEnd;

 private:
  void start(std::size_t index);

  Layout _layout;
};

}  // namespace games::videopoker::view::anims
