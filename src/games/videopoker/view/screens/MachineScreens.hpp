#pragma once

#include "games/videopoker/view/VideoPokerScreens.hpp"

namespace games::videopoker::view::screens {

/**
 * The machine's own screens for its main view: the in-machine pay table and its filling, the
 * pay-table window, the guide, the win pop-up, the double-or-nothing game and the stage ranking, with the process-wide requests for the window and
 * the guide that a touched prize name sends.
 */
VideoPokerScreens machineScreens();

}  // namespace games::videopoker::view::screens
