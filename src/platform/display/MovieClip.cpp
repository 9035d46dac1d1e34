/*
 * Drives a clip through its timeline: a stage step or a jump picks a frame, the children are
 * placed for it, and then its scripts run. The instances run parallel to the timeline's tracks,
 * index for index, and remember which object each track made and whether it was taken away.
 * Scripts may call back into the clip and move it, so the code after each call compares the
 * current frame with the one it started on.
 */
#include "platform/display/MovieClip.hpp"

#include <algorithm>

#include "platform/display/Stage.hpp"
#include "platform/runtime/Trace.hpp"

namespace platform::display {

namespace {
// A frame script that keeps jumping to frames whose scripts jump again would never end.
constexpr int kMaxScriptDepth = 16;

std::shared_ptr<const Timeline> singleFrame() {
  static const auto timeline = std::make_shared<const Timeline>(1);
  return timeline;
}
}  // namespace

MovieClip::MovieClip() : MovieClip(singleFrame()) {}

MovieClip::MovieClip(std::shared_ptr<const Timeline> timeline)
    : _timeline(timeline ? std::move(timeline) : singleFrame()) {
  // Sized once, before the first placement, because applyChildren indexes it by track.
  _instances.resize(_timeline->children().size());
  applyChildren(1);
}

MovieClip::~MovieClip() = default;

// Off the stage only the flag is set. A clip of one frame never requests a stage frame, as it has
// nowhere to advance.
void MovieClip::play() {
  _playing = true;
  if (Stage* s = totalFrames() > 1 ? stage() : nullptr) s->loop().requestFrame();
}
void MovieClip::stop() { _playing = false; }

bool MovieClip::resolveLabel(std::string_view label, int& frame) const {
  frame = _timeline->frameOfLabel(label);
  if (frame != 0) return true;
  runtime::Trace::write("MovieClip " + name() + ": no frame label '" + std::string(label) + "'");
  return false;
}

void MovieClip::gotoAndStop(int frame) {
  _playing = false;
  goTo(frame);
}

void MovieClip::gotoAndStop(std::string_view label) {
  if (int f; resolveLabel(label, f)) gotoAndStop(f);
}

// The playing flag is set before the jump, so a script on the target frame that calls stop() has
// the last word.
void MovieClip::gotoAndPlay(int frame) {
  play();
  goTo(frame);
}

void MovieClip::gotoAndPlay(std::string_view label) {
  if (int f; resolveLabel(label, f)) gotoAndPlay(f);
}

// Stepping does not wrap as playing does: on the last frame, or on frame 1 going back, the clip
// stays there and stops.
void MovieClip::nextFrame() { gotoAndStop(std::min(_frame + 1, totalFrames())); }
void MovieClip::prevFrame() { gotoAndStop(std::max(_frame - 1, 1)); }

void MovieClip::addFrameScript(int frame, Timeline::FrameScript script) {
  _ownScripts.emplace_back(std::clamp(frame, 1, totalFrames()), std::move(script));
}

void MovieClip::goTo(int frame) {
  frame = std::clamp(frame, 1, totalFrames());
  if (frame == _frame) {
    // Staying on the frame runs its scripts only if they never ran.
    if (_scriptsPending) {
      _scriptsPending = false;
      runScripts(frame);
    }
    return;
  }
  enterFrame(frame);
}

// Running pending scripts uses up the step, so a new clip stays on frame 1 until the next one. The
// flag is cleared first, so a script that jumps to its own frame does not run again.
void MovieClip::stepFrame() {
  if (_scriptsPending) {
    _scriptsPending = false;
    runScripts(_frame);
    return;
  }
  if (!_playing || totalFrames() <= 1) return;
  enterFrame(_frame < totalFrames() ? _frame + 1 : 1);
}

// The frame number and children are in place before the scripts run, so scripts see the new
// frame's state.
void MovieClip::enterFrame(int frame) {
  _frame = frame;
  _scriptsPending = false;
  applyChildren(frame);
  invalidate();
  runScripts(frame);
}

void MovieClip::runScripts(int frame) {
  // Past the limit a jump still moves the clip and places its children, but the scripts of that
  // frame are skipped.
  if (_scriptDepth >= kMaxScriptDepth) return;
  ++_scriptDepth;
  auto keep = weak_from_this().lock();  // a script may drop the clip
  for (const auto& [f, script] : _timeline->scripts()) {
    if (f != frame) continue;
    script(*this);
    if (_frame != frame) break;  // the script moved the clip; the new frame's scripts have run
  }
  if (_frame == frame) {
    // Runs over a copy, since a script may call addFrameScript and reallocate the list. A script
    // added this way waits for a later run.
    const auto own = _ownScripts;
    for (const auto& [f, script] : own) {
      if (f != frame) continue;
      script(*this);
      if (_frame != frame) break;
    }
  }
  --_scriptDepth;
}

void MovieClip::applyChildren(int frame) {
  const auto& tracks = _timeline->children();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const TimelineChild& track = tracks[i];
    Instance& inst = _instances[i];
    if (!track.existsOn(frame)) {
      if (inst.object && !inst.detached) removeChild(inst.object.get());
      // Also clears the detached mark: with a range of frames 5 to 10, a child that code removed
      // on 7 stays away through 10, and a new one is made when the range is next entered.
      inst = {};
      continue;
    }
    if (inst.detached) continue;
    if (!inst.object) {
      DisplayObjectPtr made = track.create ? track.create() : nullptr;
      if (!made) continue;
      made->setName(track.name);
      if (!track.keyframes.empty()) made->applyTimelineState(track.stateAt(frame));
      // Reset after the set-up above, so that later keyframes still move the child until code
      // places it.
      made->_placedByCode = false;
      inst.object = made;
      insertInstance(i, made);
      continue;
    }
    if (!track.keyframes.empty() && !inst.object->placedByCode()) inst.object->applyTimelineState(track.stateAt(frame));
  }
}

// With tracks 0 and 2 shown at child indices 0 and 1, track 1 finds its lower neighbour at 0, goes
// in at 1 and pushes track 2 up to 2.
void MovieClip::insertInstance(std::size_t track, DisplayObjectPtr object) {
  // Keep the timeline's depth order: just above the nearest lower timeline child shown, else just below
  // the nearest higher one, else on top.
  int index = -1;
  for (std::size_t j = track; j-- > 0;)
    if (_instances[j].object && !_instances[j].detached) {
      const int at = getChildIndex(_instances[j].object.get());
      if (at >= 0) {
        index = at + 1;
        break;
      }
    }
  if (index < 0)
    for (std::size_t j = track + 1; j < _instances.size(); ++j)
      if (_instances[j].object && !_instances[j].detached) {
        const int at = getChildIndex(_instances[j].object.get());
        if (at >= 0) {
          index = at;
          break;
        }
      }
  if (index < 0) index = numChildren();
  addChildAt(std::move(object), index);
}

void MovieClip::onChildRemoved(const DisplayObject* child) {
  for (auto& inst : _instances)
    if (inst.object.get() == child) inst.detached = true;
}

}  // namespace platform::display
