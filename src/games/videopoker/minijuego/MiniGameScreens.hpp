#pragma once

#include <memory>

#include "games/videopoker/view/VideoPokerScreens.hpp"
#include "platform/random/RandomSource.hpp"

namespace games::videopoker::minijuego {

/**
 * Puts the double-or-nothing game into the machine's screens: a "minigame-info" offer makes a
 * `VideoPokerMiniGame`, and "showMiniGame" / "hideMiniGame" slide it in and out. The cards it reveals
 * are drawn from `random` (the system's source when none is given). The game runs on what the view
 * runs on (its asset library, loop and tweener).
 */
void addMiniGameScreens(::games::videopoker::view::VideoPokerScreens& screens,
                        std::shared_ptr<platform::random::RandomSource> random = nullptr);

}  // namespace games::videopoker::minijuego
