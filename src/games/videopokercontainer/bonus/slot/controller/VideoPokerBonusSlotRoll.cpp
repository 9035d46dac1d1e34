/*
 * Runs one reel through its cycle: spin() swaps the still rows for looping strips and notes the
 * start time, result() stores the state and stops now or arms a timer, and stopSpin() puts fresh
 * stills back and signals the stop. The stored state outlives the stop, so a spin without a result
 * can end on the same figures. A timed result() needs spin() first, because its delay counts from
 * the start noted there.
 */
#include "games/videopokercontainer/bonus/slot/controller/VideoPokerBonusSlotRoll.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/Bitmap.hpp"
#include "platform/display/Matrix.hpp"

namespace games::videopokercontainer::bonus::slot::controller {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::MovieClip;
using platform::display::Sprite;

std::optional<VideoPokerBonusSlotRoll::State> VideoPokerBonusSlotRoll::stateOf(const nlohmann::json& record) {
  if (!record.is_object()) return std::nullopt;
  const auto figures = record.find("figurasVisibles");
  const auto time = record.find("spinTime");
  if (figures == record.end() || !figures->is_array() || figures->size() != ROWS) return std::nullopt;
  if (time == record.end() || !time->is_number()) return std::nullopt;
  State state;
  for (std::size_t row = 0; row < ROWS; ++row) {
    const auto& figure = (*figures)[row];
    // Figures count from 0 and stillFigure() turns them into frame numbers, so one negative or
    // non-integer entry rejects the whole record.
    if (!figure.is_number_integer() || figure.get<int>() < 0) return std::nullopt;
    state.figures[row] = figure.get<int>();
  }
  // A negative time becomes 0, which a timed result() treats as already due.
  state.spinTime = std::max(0.0, time->get<double>());
  return state;
}

VideoPokerBonusSlotRoll::VideoPokerBonusSlotRoll(const platform::assets::AssetLibrary& library,
                                                 platform::runtime::EventLoop& loop,
                                                 platform::random::RandomSource* random)
    : _library(library), _loop(loop), _random(random) {
  for (std::size_t row = 0; row < ROWS; ++row) {
    _spinRows[row] = _library.create<MovieClip>(SPIN_SYMBOLS[row]);
    _spinRows[row]->setPosition(ROW_POSITIONS[row].x, ROW_POSITIONS[row].y);
  }
}

// The timer's callback holds a bare this, so a pending stop must not outlive the reel.
VideoPokerBonusSlotRoll::~VideoPokerBonusSlotRoll() { cancelTimer(); }

void VideoPokerBonusSlotRoll::spin() {
  _spinStart = _loop.now();
  _spinning = true;
  for (std::size_t row = 0; row < ROWS; ++row) {
    if (_resultRows[row] && _resultRows[row]->parent() == this) removeChild(_resultRows[row].get());
    auto& strip = _spinRows[row];
    const int frames = std::max(1, strip->totalFrames());
    // Frames count from 1, hence the added 1; the floor on frames keeps the random range from
    // being empty.
    strip->gotoAndPlay(_random ? 1 + _random->below(frames) : 1);
    if (strip->parent() != this) addChild(strip);
  }
}

void VideoPokerBonusSlotRoll::result(const State& state, bool atOnce) {
  _state = state;
  // Drops a stop still pending from an earlier result, which would otherwise stop and report the
  // reel a second time.
  cancelTimer();
  if (atOnce) {
    _initialized = true;
    stopSpin();
    return;
  }
  // A spinTime of 2.5 gives 2500 ms: a result arriving 400 ms into the spin waits 2100 ms more,
  // one arriving at 2600 ms waits LATE_STOP_MS.
  const auto total = static_cast<std::int64_t>(std::llround(state.spinTime * 1000));
  const std::int64_t elapsed = _loop.now() - _spinStart;
  const std::int64_t delay = elapsed >= total ? LATE_STOP_MS : total - elapsed;
  _stopTimer = _loop.setTimeout(
      [this] {
        // Cleared before the stop is signalled, so a timer armed by a listener keeps its id.
        _stopTimer = 0;
        stopSpin();
      },
      delay);
}

void VideoPokerBonusSlotRoll::stopOnLast() {
  // A reel already at rest keeps its pictures and sends no second stop signal.
  if (!_spinning) return;
  result(_state, true);
}

void VideoPokerBonusSlotRoll::stopSpin() {
  _spinning = false;
  for (auto& row : _resultRows)
    if (row && row->parent() == this) removeChild(row.get());
  // The previous stop's pictures go with its rows.
  _bitmaps.clear();
  for (std::size_t row = 0; row < ROWS; ++row) {
    _resultRows[row] = stillFigure(static_cast<int>(row), _state.figures[row]);
    _resultRows[row]->setPosition(ROW_POSITIONS[row].x, ROW_POSITIONS[row].y);
    if (_spinRows[row]->parent() == this) {
      _spinRows[row]->stop();
      removeChild(_spinRows[row].get());
    }
    addChild(_resultRows[row]);
  }
  // Sent last, so listeners find the stills in place and spinning() false.
  _sigRollStop.dispatch(*this);
}

std::shared_ptr<Sprite> VideoPokerBonusSlotRoll::stillFigure(int row, int figure) {
  auto still = _library.create<MovieClip>(IDLE_SYMBOLS[static_cast<std::size_t>(row)]);
  // Figure 4 shows frame 5; in a clip of only three frames it is held to frame 3.
  still->gotoAndStop(std::clamp((figure + 1) * FRAMES_PER_FIGURE, 1, std::max(1, still->totalFrames())));
  const auto bounds = still->localBounds();
  const int width = std::max(1, static_cast<int>(std::ceil(bounds.width)));
  const int height = std::max(1, static_cast<int>(std::ceil(bounds.height)));
  auto pixels = std::make_shared<BitmapData>(width, height, true, 0x00000000);
  // The shift puts the symbol's origin at the bitmap's centre, and the picture's negative offset
  // undoes it: a width of 101 moves by 50.5 and back. This relies on artwork centred on its
  // origin.
  pixels->draw(*still, platform::display::Matrix::translation(width / 2.0, height / 2.0), true);
  auto picture = std::make_shared<Bitmap>(pixels, true);
  picture->setPosition(-width / 2.0, -height / 2.0);
  auto holder = std::make_shared<Sprite>();
  holder->addChild(picture);
  _bitmaps.push_back(std::move(pixels));
  return holder;
}

void VideoPokerBonusSlotRoll::cancelTimer() {
  if (_stopTimer) _loop.clearTimeout(_stopTimer);
  _stopTimer = 0;
}

void VideoPokerBonusSlotRoll::dispose() {
  cancelTimer();
  _bitmaps.clear();
}

}  // namespace games::videopokercontainer::bonus::slot::controller
