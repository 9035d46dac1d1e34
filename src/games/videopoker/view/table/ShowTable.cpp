/*
 * Opens the pay-table window and stays unfinished until it is closed. The drop-in waits for the
 * window to reach the stage, so its listener is attached before the window is added to the view.
 */
#include "games/videopoker/view/table/ShowTable.hpp"

#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "games/videopoker/view/modal/ModalDrop.hpp"
#include "games/videopoker/view/table/VideoPokerTable.hpp"

namespace games::videopoker::view::table {

ShowTable::ShowTable(VideoPokerMainView& view) : _view(view) {}

void ShowTable::execute() {
  if (_view.guide) return;
  auto window = std::make_shared<VideoPokerTable>(_view.context().library);
  // The close callback holds this pointer, which keeps the action alive until it can report its
  // end.
  auto self = std::static_pointer_cast<ShowTable>(shared_from_this());
  modal::ModalDrop::onFirstClose(window, VideoPokerTable::CLOSE, [self] { self->reportEnd(); });
  // Weak, because a listener stored on the window must not own that same window.
  std::weak_ptr<VideoPokerTable> weak = window;
  auto placed = std::make_shared<bool>(false);
  window->addEventListener(platform::display::Event::ADDED_TO_STAGE, [this, weak, placed](platform::display::Event&) {
    auto open = weak.lock();
    // The drop runs once, even if the window is added to the stage again.
    if (!open || *placed) return;
    *placed = true;
    modal::ModalDrop::run(_view.context().tweener, open, open->assetWidth(), open->assetHeight());
  });
  window->show();
  _view.tableBig = window;
  _view.addChild(window);
}

}  // namespace games::videopoker::view::table
