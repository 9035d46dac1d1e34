/*
 * Drives a tweener with a virtual clock, so that each value and callback can be checked at an
 * exact millisecond. A test starts tweens on a plain target or a sprite, then advances the clock;
 * the event loop on that clock runs the frames and endings that fall due, and these write the
 * properties and call back. Between them the tests fix the timing of starts and ends, which tween
 * owns a property when two want it, and how tweens are stopped, by hand or by the loss of their
 * target.
 */
#include "platform/tween/Tweener.hpp"

#include "platform/display/Sprite.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::tween;
using platform::runtime::EventLoop;
using platform::runtime::VirtualClock;

namespace {

// A target with two numeric properties and a record of every write.
struct Box {
  double x = 0.0;
  double y = 0.0;
  int writes = 0;

  // Bundles a getter, a setter and the target value. Both lambdas hold `this`, so the box has to
  // stay in place for as long as a tween on it may run.
  Property px(double to) {
    return {"x", [this] { return x; }, [this](double v) { x = v, ++writes; }, to};
  }
  Property py(double to) {
    return {"y", [this] { return y; }, [this](double v) { y = v, ++writes; }, to};
  }
};

// The order of the members matters: the loop is built on the clock and the tweener on the loop,
// and they are destroyed in reverse.
struct TweenerFixture : ::testing::Test {
  VirtualClock clock;
  EventLoop loop{clock, 50.0};  // a frame every 20 ms
  Tweener tweener{loop};
  Box box;
};

}  // namespace

TEST_F(TweenerFixture, MovesWithQuadraticEaseOutUnlessTold) {
  std::vector<std::int64_t> completedAt;
  tweener.to(&box, 1.0, {box.px(100.0)}, {.onComplete = [&] { completedAt.push_back(clock.now()); }});
  Box other;
  tweener.to(&other, 1.0, {other.px(100.0)}, {.ease = ease::linear});

  clock.advance(500);
  // The default curve at half time gives 1 - 0.5 * 0.5 = 0.75 of the way, against 0.5 for the
  // linear tween beside it.
  EXPECT_NEAR(box.x, 75.0, 1e-4);
  EXPECT_NEAR(other.x, 50.0, 1e-4);
  // Now at 999 ms, one short of the end: completion must not come early.
  clock.advance(499);
  EXPECT_TRUE(completedAt.empty());
  clock.advance(1);
  EXPECT_EQ(box.x, 100.0);
  EXPECT_EQ(completedAt, (std::vector<std::int64_t>{1000}));
  EXPECT_FALSE(tweener.isTweening(&box));
  // Another second passes to show that the completion does not come a second time.
  clock.advance(1000);
  EXPECT_EQ(completedAt.size(), 1u);
}

TEST_F(TweenerFixture, DelayedTweenReadsItsStartValueWhenTheDelayIsOver) {
  int updates = 0;
  tweener.to(&box, 1.0, {box.px(100.0)}, {.delay = 0.5, .ease = ease::linear, .onUpdate = [&] { ++updates; }});
  clock.advance(200);
  // Changed during the delay: the tween has to start from this 50, not from the 0 at the time of
  // the call.
  box.x = 50.0;
  // 499 ms, the last one before the delay is over, so nothing may have been written yet.
  clock.advance(299);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(box.x, 50.0);
  clock.advance(501);  // halfway: 1000 ms
  // Half of the way from 50 to 100; a start from 0 would give 50 here.
  EXPECT_NEAR(box.x, 75.0, 1e-4);
  clock.advance(500);
  EXPECT_EQ(box.x, 100.0);
}

TEST_F(TweenerFixture, TweensChainedFromCompletionsEndOnTheClockNotOnFrames) {
  loop.setFrameRate(30.0);  // frames every 33 ms never meet the 200 ms ends
  std::vector<std::int64_t> ends;
  std::function<void()> next = [&] {
    ends.push_back(clock.now());
    // Each follow-up aims 10 beyond the value just reached. Four are started after the first
    // tween, which makes five ends and a final 50. If ends waited for a frame, the lateness would
    // add up along the chain.
    if (ends.size() < 5) tweener.to(&box, 0.2, {box.px(box.x + 10.0)}, {.onComplete = next});
  };
  tweener.to(&box, 0.2, {box.px(10.0)}, {.onComplete = next});
  clock.advance(2000);
  EXPECT_EQ(ends, (std::vector<std::int64_t>{200, 400, 600, 800, 1000}));
  EXPECT_EQ(box.x, 50.0);
}

TEST_F(TweenerFixture, NewTweenTakesOverOnlyThePropertiesItMoves) {
  std::vector<std::string> completed;
  tweener.to(&box, 1.0, {box.px(100.0), box.py(100.0)},
             {.ease = ease::linear, .onComplete = [&] { completed.push_back("xy"); }});
  clock.advance(500);
  tweener.to(&box, 0.5, {box.px(0.0)}, {.ease = ease::linear, .onComplete = [&] { completed.push_back("x"); }});
  clock.advance(300);
  // 300 of 500 ms leaves 40 percent of the 50 still to go.
  EXPECT_NEAR(box.x, 20.0, 1e-4);  // from 50 back towards 0, no longer towards 100
  EXPECT_NEAR(box.y, 80.0, 1e-4);
  clock.advance(200);
  EXPECT_EQ(box.x, 0.0);
  EXPECT_EQ(box.y, 100.0);
  EXPECT_EQ(completed, (std::vector<std::string>{"xy", "x"}));  // both end at 1000 ms, in start order
}

TEST_F(TweenerFixture, TweenLeftWithNothingToMoveNeverCompletes) {
  int firstCompleted = 0;
  tweener.to(&box, 1.0, {box.px(100.0)}, {.onComplete = [&] { ++firstCompleted; }});
  clock.advance(100);
  // Takes over x, the one property the first tween had, which drops that tween without a
  // completion.
  tweener.to(&box, 0.5, {box.px(-10.0)});
  // A delayed tween takes over only when it starts: until then the running one goes on.
  tweener.to(&box, 0.5, {box.py(5.0)}, {.delay = 1.0});
  clock.advance(2000);
  EXPECT_EQ(firstCompleted, 0);
  EXPECT_EQ(box.x, -10.0);
  EXPECT_EQ(box.y, 5.0);
  EXPECT_EQ(tweener.numTweens(), 0u);
}

TEST_F(TweenerFixture, KillTweensOfStopsRunningAndWaitingTweensOfThatTargetOnly) {
  Box other;
  int callbacks = 0;
  const TweenOptions counting{.onUpdate = [&] { ++callbacks; }, .onComplete = [&] { ++callbacks; }};
  tweener.to(&box, 1.0, {box.px(100.0)}, counting);
  // Still in its delay when the kill comes at 300 ms, so waiting tweens are covered as well as
  // running ones.
  tweener.to(&box, 1.0, {box.py(100.0)}, TweenOptions{.delay = 2.0, .onComplete = [&] { ++callbacks; }});
  tweener.to(&other, 1.0, {other.px(100.0)});
  clock.advance(300);
  tweener.killTweensOf(&box);
  // Counts up to the kill are kept, as the frames before it rightly wrote and called back; just
  // the growth afterwards is ruled out.
  const int writes = box.writes;
  const int seen = callbacks;
  clock.advance(5000);
  EXPECT_EQ(box.writes, writes);
  EXPECT_EQ(callbacks, seen);
  EXPECT_EQ(box.y, 0.0);
  EXPECT_EQ(other.x, 100.0);
}

TEST_F(TweenerFixture, CallbacksMayKillTheirOwnTweenOrStartTheNext) {
  int updates = 0;
  bool completed = false;
  TweenId self = 0;
  // The callback reads `self` by reference because the id is known only once `to` has returned.
  self = tweener.to(&box, 1.0, {box.px(100.0)},
                    {.onUpdate =
                         [&] {
                           if (++updates == 3) tweener.kill(self);
                         },
                     .onComplete = [&] { completed = true; }});
  clock.advance(2000);
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(completed);

  // A completion that restarts the same property is not overridden by the tween that just ended.
  int laps = 0;
  std::function<void()> again = [&] {
    // The three laps aim at 0, 1 and 2; the third completion starts nothing, so y rests at 2.
    if (++laps < 3) tweener.to(&box, 0.1, {box.py(static_cast<double>(laps))}, {.onComplete = again});
  };
  tweener.to(&box, 0.1, {box.py(0.0)}, {.onComplete = again});
  clock.advance(1000);
  EXPECT_EQ(laps, 3);
  EXPECT_EQ(box.y, 2.0);
}

TEST_F(TweenerFixture, ZeroDurationSetsTheFinalValueOnTheNextTurn) {
  bool completed = false;
  tweener.to(&box, 0.0, {box.px(42.0)}, {.onComplete = [&] { completed = true; }});
  EXPECT_EQ(box.x, 0.0);
  // Runs what is due without letting time pass: even a tween of no length does not write inside
  // the call to `to`.
  clock.advance(0);
  EXPECT_EQ(box.x, 42.0);
  EXPECT_TRUE(completed);
}

TEST_F(TweenerFixture, DisplayObjectTweensMoveItsPropertiesAndDieWithIt) {
  auto sprite = std::make_shared<platform::display::Sprite>();
  int callbacks = 0;
  tweener.to(sprite, 1.0, DisplayProps{.x = 100, .alpha = 0, .scale = 2, .rotationY = 180},
             {.ease = ease::linear, .onComplete = [&] { ++callbacks; }});
  clock.advance(500);
  EXPECT_NEAR(sprite->x(), 50.0, 1e-9);
  EXPECT_NEAR(sprite->alpha(), 0.5, 1e-9);
  // The single `scale` option moves both axes, from 1 halfway to 2.
  EXPECT_NEAR(sprite->scaleX(), 1.5, 1e-9);
  EXPECT_NEAR(sprite->scaleY(), 1.5, 1e-9);
  EXPECT_NEAR(sprite->rotationY(), 90.0, 1e-9);
  EXPECT_TRUE(tweener.isTweening(sprite.get()));

  // Dropped mid-tween: nothing reaches the freed object, and the tween is gone.
  tweener.to(sprite, 1.0, DisplayProps{.y = 10},
             {.onUpdate = [&] { ++callbacks; }, .onComplete = [&] { ++callbacks; }});
  const int seen = callbacks;
  // This was the test's only pointer to the sprite. Had the tweener kept the sprite alive, both
  // tweens would run on to their ends and the callbacks would raise the count.
  sprite.reset();
  clock.advance(2000);
  EXPECT_EQ(callbacks, seen);
  EXPECT_EQ(tweener.numTweens(), 0u);
}
