#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Sprite.hpp"
#include "platform/display/Timeline.hpp"

namespace platform::display {

/**
 * A sprite with a timeline of frames numbered from 1. A playing clip advances one frame per stage
 * frame (at the stage's frame rate) and loops from its last frame to frame 1. Entering a frame places
 * the timeline's children as its keyframes say and runs the frame's scripts (the timeline's, then the
 * clip's own). A child that code has moved, scaled, rotated, faded or hidden keeps what code gave it.
 *
 * A new clip shows frame 1 at once; frame 1's scripts run on its first stage frame, or at once when code
 * moves it to a frame before that. A clip plays unless a script or code stops it.
 */
class MovieClip : public Sprite {
 public:
  MovieClip();
  explicit MovieClip(std::shared_ptr<const Timeline> timeline);
  ~MovieClip() override;

  int currentFrame() const { return _frame; }
  int totalFrames() const { return _timeline->totalFrames(); }
  /** The last label at or before the current frame, or empty. */
  std::string currentLabel() const { return _timeline->labelAt(_frame); }
  /** The label on the current frame itself, or empty. */
  std::string currentFrameLabel() const { return _timeline->labelOn(_frame); }
  const std::vector<FrameLabel>& currentLabels() const { return _timeline->labels(); }
  bool hasLabel(std::string_view label) const { return _timeline->frameOfLabel(label) != 0; }
  bool isPlaying() const { return _playing; }

  /** Plays on from the current frame; on a stage the clip asks it for frames. */
  void play();
  void stop();
  /** Frame numbers are clamped to 1..totalFrames; an unknown label is ignored (with a trace line). */
  void gotoAndStop(int frame);
  void gotoAndStop(std::string_view label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(std::string_view label);
  void nextFrame();
  void prevFrame();

  /** A script of this instance only, run when it enters the frame. */
  void addFrameScript(int frame, Timeline::FrameScript script);

  const std::shared_ptr<const Timeline>& timeline() const { return _timeline; }

  /** One stage frame: runs pending frame-1 scripts, or advances when playing. Called by the stage. */
  void stepFrame();
  /** Whether the next stage frame has work for the clip. */
  bool wantsFrames() const { return _scriptsPending || (_playing && totalFrames() > 1); }

 protected:
  void onChildRemoved(const DisplayObject* child) override;

 private:
  struct Instance {
    DisplayObjectPtr object;
    bool detached = false;  ///< removed by code: left alone until its range ends
  };
  bool resolveLabel(std::string_view label, int& frame) const;
  void goTo(int frame);
  void enterFrame(int frame);
  void applyChildren(int frame);
  void insertInstance(std::size_t track, DisplayObjectPtr object);
  void runScripts(int frame);

  std::shared_ptr<const Timeline> _timeline;
  std::vector<Instance> _instances;
  std::vector<std::pair<int, Timeline::FrameScript>> _ownScripts;
  int _frame = 1;
  bool _playing = true;
  bool _scriptsPending = true;
  int _scriptDepth = 0;
};

}  // namespace platform::display
