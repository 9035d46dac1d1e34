/*
 * Drives a ten-frame movie clip through playback, jumps, code-made changes and idle ticking, with
 * a virtual clock in place of real time. Advancing the clock makes the event loop tick, the loop
 * ticks the stage, and the stage moves on the clips added to it. Jumps such as gotoAndStop take
 * effect at once, so tests that only jump leave the clip off the stage. Expected frame numbers
 * depend on the labels, child spans and scripts of the sample timeline.
 */
#include "platform/display/MovieClip.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Shape.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/EventLoop.hpp"

using namespace platform::display;
using platform::runtime::EventLoop;
using platform::runtime::VirtualClock;

namespace {

/** 10 frames; "intro" at 1, "loop" at 5; "arrow" moves linearly from x 0 (frame 1) to x 90 (frame 10);
 *  "badge" exists on frames 3..6 only, between "arrow" and "top"; frame 4 dispatches "change", frame 8 stops. */
std::shared_ptr<Timeline> sampleTimeline() {
  auto t = std::make_shared<Timeline>(10);
  t->addLabel("intro", 1);
  t->addLabel("loop", 5);
  TimelineChild arrow;
  arrow.name = "arrow";
  arrow.firstFrame = 1;
  arrow.lastFrame = 10;
  arrow.create = [] { return std::make_shared<Shape>(); };
  arrow.keyframes = {{1, {0, 0}, true}, {10, {90, 0}, false}};
  t->addChild(arrow);
  TimelineChild badge;
  badge.name = "badge";
  badge.firstFrame = 3;
  badge.lastFrame = 6;
  badge.create = [] { return std::make_shared<Shape>(); };
  // Children stack in the order they are added, so badge must be added before top to get index 1
  // on frame 5.
  t->addChild(badge);
  TimelineChild top;
  top.name = "top";
  top.firstFrame = 1;
  top.lastFrame = 10;
  top.create = [] { return std::make_shared<Shape>(); };
  t->addChild(top);
  t->addScript(4, [](MovieClip& c) { c.dispatchEvent(Event::CHANGE); });
  t->addScript(8, [](MovieClip& c) { c.stop(); });
  return t;
}

// The members build on one another in order: the loop needs the clock and the stage needs the
// loop. The clip starts off the stage, so frames() does not move it until a test adds it.
struct ClipFixture : ::testing::Test {
  VirtualClock clock;
  EventLoop loop{clock, 10.0};  // one frame every 100 ms
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(loop, 960, 640);
  std::shared_ptr<MovieClip> clip = std::make_shared<MovieClip>(sampleTimeline());
  // The 100 must match the loop's rate of 10 frames a second: frames(3) advances 300 ms, which is
  // three ticks.
  void frames(int n) { clock.advance(100 * n); }
};

}  // namespace

TEST_F(ClipFixture, PlaysAtTheStageFrameRateRunsScriptsAndStops) {
  int changes = 0;
  clip->addEventListener(Event::CHANGE, [&](Event&) { ++changes; });
  stage->addChild(clip);
  EXPECT_EQ(clip->currentFrame(), 1);
  frames(1);  // the first frame only runs frame 1's scripts
  EXPECT_EQ(clip->currentFrame(), 1);
  frames(3);
  EXPECT_EQ(clip->currentFrame(), 4);
  EXPECT_EQ(changes, 1);
  // Four of these ticks reach frame 8; the other six show that the stop holds.
  frames(10);
  EXPECT_EQ(clip->currentFrame(), 8);  // stopped by its script
  EXPECT_FALSE(clip->isPlaying());
  clip->play();
  // The three ticks go to 9, 10 and back to 1.
  frames(3);
  EXPECT_EQ(clip->currentFrame(), 1);  // loops after the last frame
}

TEST_F(ClipFixture, GoesToFramesAndLabelsWithChildrenAndKeyframes) {
  EXPECT_EQ(clip->totalFrames(), 10);
  ASSERT_NE(clip->getChildByName("arrow"), nullptr);
  EXPECT_EQ(clip->getChildByName("badge"), nullptr);
  clip->gotoAndStop("loop");
  EXPECT_EQ(clip->currentFrame(), 5);
  EXPECT_EQ(clip->currentLabel(), "loop");
  EXPECT_EQ(clip->currentFrameLabel(), "loop");
  EXPECT_NEAR(clip->getChildByName("arrow")->x(), 40, 1e-9);  // 4/9 of the way to 90
  ASSERT_NE(clip->getChildByName("badge"), nullptr);
  // The badge appears at its depth on the timeline, between the arrow and the top.
  EXPECT_EQ(clip->getChildIndex(clip->getChildByName("arrow").get()), 0);
  EXPECT_EQ(clip->getChildIndex(clip->getChildByName("badge").get()), 1);
  EXPECT_EQ(clip->getChildIndex(clip->getChildByName("top").get()), 2);
  // Frame 7 has no label of its own, so currentLabel still gives the last one passed, from frame
  // 5. Badge ended on frame 6.
  clip->gotoAndStop(7);
  EXPECT_EQ(clip->currentLabel(), "loop");
  EXPECT_EQ(clip->currentFrameLabel(), "");
  EXPECT_EQ(clip->getChildByName("badge"), nullptr);
  clip->gotoAndStop("nowhere");  // unknown labels are ignored
  EXPECT_EQ(clip->currentFrame(), 7);
  // A frame past the end is clamped to the last one, here 10.
  clip->gotoAndStop(99);
  EXPECT_EQ(clip->currentFrame(), 10);
  EXPECT_TRUE(clip->hasLabel("intro"));
  EXPECT_FALSE(clip->hasLabel("outro"));
}

TEST_F(ClipFixture, ChildrenMovedByCodeKeepTheirPlacement) {
  auto arrow = clip->getChildByName("arrow");
  arrow->setY(33);
  arrow->setVisible(false);
  clip->gotoAndStop(10);
  EXPECT_EQ(arrow->y(), 33);
  // The keyframes would put x at 90 on frame 10. Neither setter touched x, yet it stays at 0: a
  // child changed by code leaves the timeline's placement altogether.
  EXPECT_EQ(arrow->x(), 0);
  EXPECT_FALSE(arrow->visible());
}

TEST_F(ClipFixture, ScriptsJumpingAroundDoNotLoopForever) {
  auto t = std::make_shared<Timeline>(3);
  t->addScript(2, [](MovieClip& c) { c.gotoAndStop(3); });
  t->addScript(3, [](MovieClip& c) { c.gotoAndStop(2); });
  auto jumpy = std::make_shared<MovieClip>(t);
  // The two scripts send the clip to each other's frame, so the main check is that this call
  // returns. Ending on 2 or 3 is accepted.
  jumpy->gotoAndStop(2);
  EXPECT_GE(jumpy->currentFrame(), 2);
}

TEST_F(ClipFixture, TheStageTicksFramesOnlyWhileSomethingOnItNeedsThem) {
  stage->addChild(clip);
  clip->gotoAndStop(3);
  // Lets frames already asked for run out before the count is taken.
  frames(2);
  auto ticked = loop.framesTicked();
  frames(10);
  EXPECT_EQ(loop.framesTicked(), ticked) << "a stopped clip on a still stage asks for no frames";

  clip->getChildByName("arrow")->setX(5);
  frames(10);
  EXPECT_EQ(loop.framesTicked(), ++ticked) << "a change asks for the one frame that shows it";

  int entered = 0;
  const auto listener = clip->getChildByName("arrow")->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++entered; });
  frames(5);
  EXPECT_EQ(entered, 5) << "an enter-frame listener gets every frame";
  clip->getChildByName("arrow")->removeEventListener(Event::ENTER_FRAME, listener);
  // The listener's five ticks raised the count, so it is read afresh.
  ticked = loop.framesTicked();
  frames(5);
  EXPECT_EQ(loop.framesTicked(), ticked + 1) << "the frame asked for before the listener left, no more";

  clip->play();
  frames(2);
  EXPECT_EQ(clip->currentFrame(), 5) << "a clip set playing asks for frames";
}

TEST_F(ClipFixture, GotoAndPlayOnAStoppedClipPlaysOnFromThere) {
  stage->addChild(clip);
  clip->gotoAndPlay(2);
  // Unlike a new clip, whose first tick stays on frame 1, this one advances on its first tick.
  frames(1);
  EXPECT_EQ(clip->currentFrame(), 3);
  // A second sampleTimeline() call builds a separate timeline, so the stop script added next does
  // not reach the first clip.
  auto other = std::make_shared<MovieClip>(sampleTimeline());
  other->addFrameScript(1, [](MovieClip& c) { c.stop(); });
  stage->addChild(other);
  frames(3);
  EXPECT_EQ(other->currentFrame(), 1);
}
