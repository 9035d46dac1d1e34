/*
 * Builds a pay-table row whose name cell swaps the system cursor for a figure drawn on the row's
 * parent. The base class fills the payout cells; the constructor then colours the cells from one
 * look shared by the window rows and wires the name cell's pointer events. Rolling over creates
 * the figure, moving places it, and rolling out or leaving the stage drops it and shows the cursor
 * again. A non-null _pointer means the figure is up.
 */
#include "games/videopoker/view/table/TaulaItemRendererWindow.hpp"

#include "games/videopoker/view/text/TextFit.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/Stage.hpp"

namespace games::videopoker::view::table {

using platform::display::MouseEvent;
using platform::display::TextField;
using platform::display::TextFormat;

RowLook& TaulaItemRendererWindow::look() {
  static RowLook shared;
  return shared;
}

TaulaItemRendererWindow::TaulaItemRendererWindow(const platform::assets::AssetLibrary& library, const std::string& name,
                                                 const std::vector<std::string>& payouts)
    : TaulaRow(library, SCREEN, payouts), _library(library) {
  look().applyLookSettings();

  auto& title = *_cells[0];
  // 12 stands in when the cell's format carries no size.
  const double ownSize = title.defaultTextFormat().size.value_or(12);
  const double size = text::TextFit::sizeForWidth(name, title.defaultTextFormat(), ownSize, title.width());
  paint(title, look().FONT_COLOR_TITLE_IDLE, size);
  title.setText(name);
  for (int i = 1; i <= 5; ++i) paint(*_cells[i], look().FONT_COLOR_TABLE_IDLE);
  title.addEventListener(MouseEvent::ROLL_OVER, [this](platform::display::Event&) { showPointer(); });
  title.addEventListener(MouseEvent::MOUSE_MOVE, [this](platform::display::Event&) { followPointer(); });
  title.addEventListener(MouseEvent::ROLL_OUT, [this](platform::display::Event&) { hidePointer(); });
  // A window closed under the pointer gives the cursor back.
  addEventListener(platform::display::Event::REMOVED_FROM_STAGE, [this](platform::display::Event&) { hidePointer(); });
}

TaulaItemRendererWindow::~TaulaItemRendererWindow() {
  // The figure is a child of the row's parent, not of the row, so it would stay on the window
  // after the row is gone.
  if (_pointer)
    if (auto* holder = _pointer->parent()) holder->removeChild(_pointer.get());
}

void TaulaItemRendererWindow::setHighlight(bool on) {
  paint(*_cells[5], on ? RowLook::MAX_WIN_COLOR : look().FONT_COLOR_TABLE_IDLE);
}

void TaulaItemRendererWindow::showPointer() {
  auto* window = parent();
  // A second roll-over while the figure is up would put another one on the window and lose track
  // of the first.
  if (!window || _pointer) return;
  _pointer = _library.create(POINTER_SYMBOL);
  // The figure sits right under the pointer; if it took mouse input, the name cell would get a
  // roll-out at once.
  _pointer->setMouseEnabled(false);
  window->addChild(_pointer);
  followPointer();
  if (auto* on = stage()) on->setCursorVisible(false);
}

void TaulaItemRendererWindow::followPointer() {
  if (!_pointer || !_pointer->parent()) return;
  // The figure's position is relative to its parent, so the mouse is read in the parent's
  // coordinates, not the row's.
  auto* window = _pointer->parent();
  _pointer->setPosition(window->mouseX(), window->mouseY());
}

void TaulaItemRendererWindow::hidePointer() {
  if (!_pointer) return;
  if (auto* holder = _pointer->parent()) holder->removeChild(_pointer.get());
  _pointer.reset();
  if (auto* on = stage()) on->setCursorVisible(true);
}

}  // namespace games::videopoker::view::table
