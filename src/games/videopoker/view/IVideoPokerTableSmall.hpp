#pragma once

#include <memory>

#include "games/videopoker/view/actions/IVideoPokerAction.hpp"
#include "platform/display/Point.hpp"
#include "platform/display/Sprite.hpp"

namespace games::videopoker::view {

/**
 * What the main view asks of the in-machine pay table that stands over its `prizeTableUI`: the rows
 * built by the table-filling action, the column of the current bet, the mark of the won prize.
 */
class IVideoPokerTableSmall {
 public:
  virtual ~IVideoPokerTableSmall() = default;

  /** Takes the rows of a finished table-filling action (the action of "initTable"). */
  virtual void rows(actions::IVideoPokerAction& fillPrizeTable) = 0;
  /** Highlights bet column 1 to 5. */
  virtual void selectColumn(int column) = 0;
  /** Marks the won prize: `prize.x` is its id in the pay table; `prize.y` is passed on unused. */
  virtual void highlight(platform::display::Point prize) = 0;
  /** Clears every mark of a won prize. */
  virtual void stopAnimation() = 0;
  /** The table's clip. */
  virtual std::shared_ptr<platform::display::Sprite> view() const = 0;
};

}  // namespace games::videopoker::view
