#pragma once

#include <memory>
#include <vector>

#include "games/videopoker/view/actions/VideoPokerAction.hpp"
#include "games/videopoker/view/table/TaulaItemRenderer.hpp"

namespace games::videopoker::view {
class VideoPokerMainView;
}

namespace games::videopoker::view::table {

/**
 * Fills the in-machine pay table from the current pay table (`TableData`): one row per prize, the top
 * prize on the top row, rows `itemHeight` apart; the header's caption and bet amounts; and, with an
 * anchor, the rows scrolled so that the first prize stands at it. Ends at once with itself, so the
 * table controller can take `rows()`.
 *
 * A touched prize name asks, on "ios" and "android", for the pay-table window (`ShowTable::sigShow`)
 * and elsewhere for the guide on that prize (`ShowGuide::sigShow`).
 */
class FillPrizeTable : public actions::VideoPokerAction {
 public:
  static constexpr const char* CURRENT_BET_KEY = "CURRENT_BET_STR";
  static constexpr double ROW_X = -5;
  static constexpr double SCROLL_SECONDS = 0.5;

  explicit FillPrizeTable(VideoPokerMainView& view);
  void execute() override;

  /** The rows, top row first. */
  const std::vector<std::shared_ptr<TaulaItemRenderer>>& rows() const { return _rows; }

  /** Where a touch on a prize name goes, by the configured platform. */
  static void onHelp(TaulaItemRenderer& row);

 private:
  void fillHeader();

  VideoPokerMainView& _view;
  std::vector<std::shared_ptr<TaulaItemRenderer>> _rows;
};

}  // namespace games::videopoker::view::table
