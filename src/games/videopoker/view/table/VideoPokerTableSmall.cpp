/*
 * Drives a pay table already laid out on the screen by moving the holder of its rows, through a
 * drag or a tween, and hiding rows outside the visible span. rows() must supply the rows before
 * highlight() can find one, and a drag moves nothing until fillBounds() has set the bounds.
 * Pressing, scrolling to a row and receiving rows each start a frame listener, which applies the
 * drag, clips the rows and removes itself once neither a drag nor a tween is running.
 */
#include "games/videopoker/view/table/VideoPokerTableSmall.hpp"

#include <algorithm>
#include <cmath>

#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopoker/view/table/FillPrizeTable.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/Stage.hpp"

namespace games::videopoker::view::table {

using platform::display::DisplayObject;
using platform::display::Event;
using platform::display::MouseEvent;
using platform::display::MovieClip;

namespace {

/** A rectangle holds (x, y) when left <= x < right and top <= y < bottom. */
bool holds(const platform::display::Rectangle& r, double x, double y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

}  // namespace

VideoPokerTableSmall::VideoPokerTableSmall(platform::tween::Tweener& tweener,
                                           std::shared_ptr<platform::display::Sprite> table)
    : _tweener(tweener), _table(std::move(table)) {
  const platform::assets::ScreenBinding bind(SCREEN, *_table);
  _holder = bind.child<platform::display::DisplayObjectContainer>("holder");
  _anchor = bind.findChild<DisplayObject>("anchor");
  for (int i = 0; i < 5; ++i) _columns[i] = bind.child<DisplayObject>("col" + std::to_string(i + 1) + "bg_sel");
  _selectedBet = bind.child<DisplayObject>("selectedBet");
  for (auto& column : _columns) column->setAlpha(0);
  // Read before any scroll or drag moves the holder, since the scroll, drag and clipping limits
  // all rest on it.
  _homeY = _holder->y();

  _table->setButtonMode(true);
  _table->setUseHandCursor(true);
  _table->addEventListener(MouseEvent::MOUSE_DOWN, this, &VideoPokerTableSmall::onPress);
  followRows();
  _table->addEventListener(Event::ADDED_TO_STAGE, this, &VideoPokerTableSmall::onAddedToStage);
  _table->addEventListener(Event::REMOVED_FROM_STAGE, this, &VideoPokerTableSmall::onRemovedFromStage);
  // A table already on the stage has had its arrival event, so the release listener is attached
  // here.
  if (_table->stage()) listenForRelease();
}

VideoPokerTableSmall::~VideoPokerTableSmall() {
  // The stage, the tweener and the table can all outlive this object, so its listeners and tweens
  // are taken off each of them.
  if (_stage) _stage->removeEventListenersOf(this);
  _tweener.killTweensOf(_holder.get());
  for (auto& column : _columns) _tweener.killTweensOf(column.get());
  _table->removeEventListenersOf(this);
}

void VideoPokerTableSmall::onAddedToStage(Event&) {
  listenForRelease();
  followRows();
}

void VideoPokerTableSmall::followRows() {
  _table->addEventListener(Event::ENTER_FRAME, this, &VideoPokerTableSmall::onFrame);
}

void VideoPokerTableSmall::listenForRelease() {
  // The release is heard on the stage, so a drag also ends when the pointer is let go outside the
  // table. _stage doubles as the mark that the listener is attached.
  if (_stage) return;
  _stage = _table->stage();
  if (_stage) _stage->addEventListener(MouseEvent::MOUSE_UP, this, &VideoPokerTableSmall::onRelease);
}

void VideoPokerTableSmall::onRemovedFromStage(Event&) {
  if (_stage) _stage->removeEventListenersOf(this);
  _stage = nullptr;
  // Off the stage no release can arrive, so a drag left on would go on when the table returns.
  _dragging = false;
}

void VideoPokerTableSmall::rows(actions::IVideoPokerAction& fillPrizeTable) {
  auto* fill = dynamic_cast<FillPrizeTable*>(&fillPrizeTable);
  // Any other kind of action leaves the present rows in place.
  if (!fill) return;
  _rows = fill->rows();
  // The column may have been chosen before these rows came, so they are brought in line with it.
  for (auto& row : _rows) row->selectItem(_column);
  clipRows();
  followRows();
}

void VideoPokerTableSmall::selectColumn(int column) {
  _column = column;
  for (int i = 1; i <= 5; ++i) {
    const auto& background = _columns[i - 1];
    // A fade still running would raise the alpha again after it is set to 0. Columns count from 1,
    // so column 3 fades in _columns[2]; a number outside 1 to 5 leaves every background hidden and
    // the bet marker where it was.
    _tweener.killTweensOf(background.get());
    background->setAlpha(0);
    if (i != column) continue;
    _tweener.to(background, FADE_SECONDS, platform::tween::DisplayProps{.alpha = 1.0});
    _selectedBet->setX(background->x());
  }
  for (auto& row : _rows) row->selectItem(column);
}

std::vector<std::shared_ptr<MovieClip>> VideoPokerTableSmall::itemClips() const {
  std::vector<std::shared_ptr<MovieClip>> clips;
  // Without table settings the list is empty, and names the table has no clip for are passed over.
  if (const auto& taule = settings::VideoPokerSettings::me().tauleSettings())
    for (const auto& name : taule->items)
      if (auto clip = _table->getChildByName<MovieClip>(name)) clips.push_back(clip);
  return clips;
}

void VideoPokerTableSmall::highlight(platform::display::Point prize) {
  for (auto& clip : itemClips())
    if (clip->hasLabel("win")) clip->gotoAndPlay("win");
  // The point carries two numbers, not a place: x is the prize id to look for and y the prize
  // handed to the row's selectPrize().
  const int id = static_cast<int>(prize.x);
  for (std::size_t i = 0; i < _rows.size(); ++i) {
    auto& row = _rows[i];
    if (row->getId() != id) continue;
    focusRow(static_cast<int>(i));
    row->selectPrize(static_cast<int>(prize.y));
    // Swapping with the last child draws the won row above its neighbours. Only the drawing order
    // changes; _rows keeps its own order, which scrollFor() relies on for the bottom row.
    if (_holder->numChildren() > 0)
      _holder->swapChildren(row.get(), _holder->getChildAt(_holder->numChildren() - 1).get());
  }
}

void VideoPokerTableSmall::focusRow(int index) {
  if (!_anchor || index < 0 || index >= static_cast<int>(_rows.size())) return;
  _tweener.to(_holder, FADE_SECONDS,
              platform::tween::DisplayProps{.y = scrollFor(_rows[static_cast<std::size_t>(index)]->y())});
  followRows();
}

double VideoPokerTableSmall::scrollFor(double rowY) const {
  // Needs an anchor, which focusRow() checks first. With home 40, the anchor at 200 and the last
  // row at 300, a row at 250 gives -50, which puts it at 200; a row at 100 gives 100, which is cut
  // to 40 so the top row never drops below its home.
  double target = -(rowY - _anchor->y());
  // The rows stop where the window between the holder's place and the anchor stays full.
  if (!_rows.empty()) target = std::max(target, -(_rows.back()->y() - _anchor->y()));
  return std::min(target, _homeY);
}

void VideoPokerTableSmall::fillBounds() {
  if (!_anchor) return;
  // The bounds limit the holder's y, and must be computed again when the holder's height changes.
  // With height 320, the anchor at 200 and 20 high, and home 40, top is -100 and reach is 141, so
  // y may run from -100 up to but not including 41. The 1 is added because holds() leaves out the
  // lower edge. If the rows are too short to scroll, reach is 0 and no drag passes.
  const double height = _holder->height();
  const double top = -(height - (_anchor->y() + _anchor->height()));
  // Dragging ends where the top row reaches the holder's place, so the window never shows empty rows.
  const double reach = std::clamp(_homeY - top + 1, 0.0, height);
  _bounds = platform::display::Rectangle{0, top, _holder->width(), reach};
}

void VideoPokerTableSmall::stopAnimation() {
  for (auto& clip : itemClips()) clip->gotoAndStop(1);
  for (auto& row : _rows) row->reset();
}

void VideoPokerTableSmall::onPress(Event&) {
  _dragging = true;
  // Starting from the press point makes the first frame move the rows only by the distance dragged
  // since then.
  _last = {_table->mouseX(), _table->mouseY()};
  followRows();
}

void VideoPokerTableSmall::onRelease(Event&) { _dragging = false; }

void VideoPokerTableSmall::onFrame(Event&) {
  if (_dragging) {
    const platform::display::Point now{_table->mouseX(), _table->mouseY()};
    const double dy = (now.y - _last.y) * DRAG_FACTOR;
    const double candidate = std::trunc(_holder->y() + dy);
    if (_bounds && holds(*_bounds, 0, candidate)) {
      // The drag takes over from a running scroll, which would otherwise pull the holder back.
      _tweener.killTweensOf(_holder.get());
      _holder->setY(_holder->y() + dy);
    }
    // Updated even when the move was refused, so a pull past the limit does not add up and the
    // rows answer as soon as the pointer turns back.
    _last = now;
  }
  // Clipping comes before the check for standing still, so the rows are also clipped at their
  // final place.
  clipRows();
  // Once the rows stand still, frames have nothing to clip: a still table asks for none.
  if (!_dragging && !_tweener.isTweening(_holder.get()))
    _table->removeEventListener(Event::ENTER_FRAME, this, &VideoPokerTableSmall::onFrame);
}

void VideoPokerTableSmall::clipRows() {
  if (!_anchor) return;
  // Half a pixel of slack keeps a row standing exactly on an edge in view.
  const double top = _homeY - 0.5, bottom = _anchor->y() + 0.5;
  for (auto& row : _rows) {
    // A row's y is relative to the holder; adding the holder's y makes it comparable with the home
    // and the anchor. Only this one position is tested, not the row's height.
    const double at = _holder->y() + row->y();
    row->setVisible(at >= top && at <= bottom);
  }
}

}  // namespace games::videopoker::view::table
