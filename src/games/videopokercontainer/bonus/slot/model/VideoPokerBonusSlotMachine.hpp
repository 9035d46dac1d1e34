#pragma once

#include <string>

#include "games/videopokercontainer/bonus/slot/constats/VideoPokerBonusSlotState.hpp"

namespace games::videopokercontainer::bonus::slot::model {

/** The slot's state holder: init, then idle (waiting for a pull), then spinning, then init again. */
class VideoPokerBonusSlotMachine {
 public:
  using State = constats::VideoPokerBonusSlotState;

  const std::string& currentState() const { return _state; }
  void nextStep() {
    if (_state == State::INIT)
      _state = State::IDLE;
    else if (_state == State::IDLE)
      _state = State::SPINNING;
    else
      _state = State::INIT;
  }
  /** Back to the start, whatever the state (a play that brought no result). */
  void restart() { _state = State::INIT; }

 private:
  std::string _state = State::INIT;
};

}  // namespace games::videopokercontainer::bonus::slot::model
