#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/videopokercontainer/model/VideoPokerBonusData.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopokercontainer::bonus {

/** What a bonus game shows its host window. */
class IBonusGame {
 public:
  virtual ~IBonusGame() = default;

  /** The game wants to play: the bet (`apuesta`), then the lines bet (`lineasApostadas`). */
  virtual platform::signals::Signal<const std::vector<int>&>& sigPlay() = 0;
  /** The game is ready to be shown; the host does not wait for it. */
  virtual platform::signals::Signal<>& sigReady() = 0;
  /** The player closed the game. */
  virtual platform::signals::Signal<>& sigEnd() = 0;
  /** The player asks to buy credits: the shop item id. */
  virtual platform::signals::Signal<int>& sigBuy() = 0;
  /** An error for the container: code, title, text. */
  virtual platform::signals::Signal<int, const std::string&, const std::string&>& sigError() = 0;
  /** The player's balance has changed. */
  virtual platform::signals::Signal<>& sigUserDataUpdated() = 0;

  /** Hands the game the bonus record holding the latest result; the game advances with it. */
  virtual void setData(std::shared_ptr<model::VideoPokerBonusData> data) = 0;
  /** The last play brings no result (an error answer, or it could not be sent): the game waits again. */
  virtual void playFailed() = 0;
  /** What the host shows. */
  virtual platform::display::DisplayObjectPtr view() = 0;
};

}  // namespace games::videopokercontainer::bonus
