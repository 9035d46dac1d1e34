#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display/DisplayObject.hpp"

namespace platform::display {

class MovieClip;

/** Where a timeline puts one of its children on a keyframe. */
struct ChildState {
  double x = 0;
  double y = 0;
  double scaleX = 1;
  double scaleY = 1;
  double rotation = 0;
  double alpha = 1;
  bool visible = true;
};

/** A keyframe of a timeline child; with `tweened`, the state moves linearly to the next keyframe. */
struct Keyframe {
  int frame = 1;
  ChildState state;
  bool tweened = false;
};

/**
 * One child of a timeline: it exists on the frames firstFrame..lastFrame (an instance made by `create`
 * when the clip enters that range, dropped when it leaves it) and is placed by its keyframes. A child
 * that appears on separate ranges is written as one entry per range.
 */
struct TimelineChild {
  std::string name;
  int firstFrame = 1;
  int lastFrame = 1;
  std::function<DisplayObjectPtr()> create;
  std::vector<Keyframe> keyframes;  ///< by frame; none means the instance keeps its own placement

  bool existsOn(int frame) const { return frame >= firstFrame && frame <= lastFrame; }
  /** The placement on the frame: the last keyframe at or before it, tweened towards the next. */
  ChildState stateAt(int frame) const;
};

struct FrameLabel {
  std::string name;
  int frame = 1;
};

/**
 * The frames of a clip symbol, shared by all its instances: frame count (frames are numbered from 1),
 * labels, the children per frame with their keyframes, and frame scripts. Built once (by the asset
 * library) and then only read.
 */
class Timeline {
 public:
  using FrameScript = std::function<void(MovieClip&)>;

  explicit Timeline(int totalFrames = 1);

  int totalFrames() const { return _totalFrames; }
  void setTotalFrames(int n);

  void addLabel(std::string name, int frame);
  const std::vector<FrameLabel>& labels() const { return _labels; }
  /** The frame of the label, or 0 when there is none. */
  int frameOfLabel(std::string_view label) const;
  /** The label on the frame itself, or empty. */
  std::string labelOn(int frame) const;
  /** The last label at or before the frame, or empty. */
  std::string labelAt(int frame) const;

  /** Adds a child above the ones added before. */
  void addChild(TimelineChild child) { _children.push_back(std::move(child)); }
  const std::vector<TimelineChild>& children() const { return _children; }

  /** A script run each time a clip of this timeline enters the frame ("stop", "dispatch X"). */
  void addScript(int frame, FrameScript script) { _scripts.emplace_back(frame, std::move(script)); }
  const std::vector<std::pair<int, FrameScript>>& scripts() const { return _scripts; }

 private:
  int _totalFrames;
  std::vector<FrameLabel> _labels;
  std::vector<TimelineChild> _children;
  std::vector<std::pair<int, FrameScript>> _scripts;
};

}  // namespace platform::display
