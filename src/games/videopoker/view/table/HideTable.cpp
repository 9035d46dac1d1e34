/*
 * Detaches the pay-table window from its parent and empties the view's reference to it, reporting
 * the end even when no window is open.
 */
#include "games/videopoker/view/table/HideTable.hpp"

#include "games/videopoker/view/VideoPokerMainView.hpp"

namespace games::videopoker::view::table {

HideTable::HideTable(VideoPokerMainView& view) : _view(view) {}

void HideTable::execute() {
  // The local pointer keeps the window alive while its parent lets go of it.
  if (auto window = std::move(_view.tableBig))
    if (auto* holder = window->parent()) holder->removeChild(window.get());
  _view.tableBig.reset();
  reportEnd();
}

}  // namespace games::videopoker::view::table
