#pragma once

#include "platform/assets/AssetLibrary.hpp"
#include "platform/random/RandomSource.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::minijuego {

/** What a double-or-nothing game runs on; everything referenced must outlive the game. */
struct MiniGameContext {
  const platform::assets::AssetLibrary& library;
  platform::runtime::EventLoop& loop;
  platform::tween::Tweener& tweener;
  /** Where the cards it reveals are drawn from. */
  platform::random::RandomSource& random;
};

}  // namespace games::videopoker::minijuego
