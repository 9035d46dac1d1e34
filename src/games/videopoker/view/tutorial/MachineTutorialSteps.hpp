#pragma once

#include <string_view>

#include "games/videopoker/view/tutorial/VideoPokerTutorial.hpp"

namespace games::videopoker::view::tutorial {

/**
 * Which of the player's actions moves the machine tutorial on, so its steps follow the hand in order:
 * a bet moves "choose your bet" on to the bets and "press Play"; a deal to "touch the cards"; the
 * first hold to "press Play again"; the draw to the last step, which the next hand ends. Any other
 * action ("cards-ready", a second hold, a further bet) leaves the step as it is. A step the player
 * has already passed (a deal without a bet, a draw without a hold) is skipped.
 */
class MachineTutorialSteps {
 public:
  /** The frame each step's clip stands at (steps 2 and 3 share the stop of step 3). */
  static int stopFrame(int step);
  /** The step the clip stands at, or is playing towards. */
  static int stepAhead(const VideoPokerTutorial& tutorial);
  /** The step the action leads to from step; step itself when it changes nothing; 7 = the end. */
  static int after(int step, std::string_view action, bool flag);

  /** Moves the tutorial on for the player's action. */
  static void onAction(VideoPokerTutorial& tutorial, std::string_view action, bool flag);

  static constexpr int END = 7;
};

}  // namespace games::videopoker::view::tutorial
