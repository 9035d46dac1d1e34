/*
 * Answers what a clip's timeline holds on a given frame: a child's placement, interpolated between
 * its keyframes, and the labels. Labels are sorted by frame as they are added, and labelAt depends
 * on that order. The frame count is held at 1 or more.
 */
#include "platform/display/Timeline.hpp"

#include <algorithm>

namespace platform::display {

ChildState TimelineChild::stateAt(int frame) const {
  if (keyframes.empty()) return {};
  const Keyframe* from = &keyframes.front();
  const Keyframe* to = nullptr;
  // On a frame before the first keyframe nothing matches, so the first state holds.
  for (std::size_t i = 0; i < keyframes.size(); ++i) {
    if (keyframes[i].frame <= frame) {
      from = &keyframes[i];
      to = i + 1 < keyframes.size() ? &keyframes[i + 1] : nullptr;
    }
  }
  if (!from->tweened || !to || frame <= from->frame) return from->state;
  // The next keyframe lies after the frame, so the divisor is never 0. Keyframes at 1 and 5 give
  // 0.25 on frame 2.
  const double k = double(frame - from->frame) / double(to->frame - from->frame);
  const auto mix = [k](double a, double b) { return a + (b - a) * k; };
  const ChildState& a = from->state;
  const ChildState& b = to->state;
  return {mix(a.x, b.x),
          mix(a.y, b.y),
          mix(a.scaleX, b.scaleX),
          mix(a.scaleY, b.scaleY),
          mix(a.rotation, b.rotation),
          mix(a.alpha, b.alpha),
          a.visible};
}

Timeline::Timeline(int totalFrames) : _totalFrames(std::max(1, totalFrames)) {}

void Timeline::setTotalFrames(int n) { _totalFrames = std::max(1, n); }

void Timeline::addLabel(std::string name, int frame) {
  _labels.push_back({std::move(name), std::clamp(frame, 1, _totalFrames)});
  // Labels sharing a frame keep the order they were added in: labelOn finds the first of them,
  // labelAt the last.
  std::stable_sort(_labels.begin(), _labels.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
}

int Timeline::frameOfLabel(std::string_view label) const {
  for (const auto& l : _labels)
    if (l.name == label) return l.frame;
  return 0;
}

std::string Timeline::labelOn(int frame) const {
  for (const auto& l : _labels)
    if (l.frame == frame) return l.name;
  return {};
}

std::string Timeline::labelAt(int frame) const {
  std::string found;
  for (const auto& l : _labels)
    if (l.frame <= frame) found = l.name;
  return found;
}

}  // namespace platform::display
