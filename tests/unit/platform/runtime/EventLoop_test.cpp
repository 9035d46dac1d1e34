/*
 * Checks timeouts, repeating timers, frame ticks and posted work on an event loop that runs on a
 * virtual clock. Time moves only through clock.advance(), which runs each due callback at its own
 * due time, so clock.now() inside a callback gives that time. Timers work through the loop's
 * scheduler. Frames come only when requested, and posted work waits for a turn of the loop.
 */
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Timer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::runtime;

namespace {

struct LoopFixture : ::testing::Test {
  VirtualClock clock;
  // At 10 frames per second a frame falls on every 100 ms.
  EventLoop loop{clock, 10.0};
};

}  // namespace

TEST_F(LoopFixture, TimeoutsFireInOrderAtTheirDueTimes) {
  std::vector<std::string> fired;
  // Set before "a" but due later, so it must fire after it. "b" and "c" are due at the same time
  // and keep the order in which they were set.
  loop.setTimeout([&] { fired.push_back("b@" + std::to_string(clock.now())); }, 300);
  loop.setTimeout([&] { fired.push_back("a@" + std::to_string(clock.now())); }, 100);
  loop.setTimeout([&] { fired.push_back("c@" + std::to_string(clock.now())); }, 300);
  const auto cancelled = loop.setTimeout([&] { fired.push_back("never"); }, 200);
  loop.clearTimeout(cancelled);
  clock.advance(99);
  EXPECT_TRUE(fired.empty());
  clock.advance(1000);
  EXPECT_EQ(fired, (std::vector<std::string>{"a@100", "b@300", "c@300"}));
  // The clock ends at the full 99 + 1000, not at the time of the last callback.
  EXPECT_EQ(clock.now(), 1099);
}

TEST_F(LoopFixture, RepeatingTimerCountsItsTicksAndCompletes) {
  // Three ticks, at 250, 500 and 750 ms; the rest of the 2000 ms must add none.
  Timer timer(loop.scheduler(), 250, 3);
  std::vector<int> counts;
  int completed = 0;
  timer.sigTimer.add([&] { counts.push_back(timer.currentCount()); });
  timer.sigTimerComplete.add([&] { ++completed; });
  timer.start();
  clock.advance(2000);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(timer.running());
  // Sets the count back to 0, which stopping alone does not do, and lets the timer start afresh.
  timer.reset();
  EXPECT_EQ(timer.currentCount(), 0);
  timer.start();
  clock.advance(250);
  EXPECT_EQ(timer.currentCount(), 1);
}

TEST_F(LoopFixture, TimerStoppedInsideItsOwnCallbackFiresNoMore) {
  // Without a repeat count the timer would tick ten times in the 1000 ms below.
  Timer timer(loop.scheduler(), 100);
  int ticks = 0;
  timer.sigTimer.add([&] {
    if (++ticks == 2) timer.stop();
  });
  timer.start();
  clock.advance(1000);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(timer.currentCount(), 2);
}

TEST_F(LoopFixture, TimerDestroyedInsideItsOwnCallbackIsSafe) {
  auto timer = std::make_unique<Timer>(loop.scheduler(), 100, 1);
  int ticks = 0;
  timer->sigTimer.add([&] {
    ++ticks;
    // This is the reset of the unique_ptr, not Timer::reset(): it destroys the timer while its own
    // signal is still calling this listener.
    timer.reset();
  });
  timer->start();
  clock.advance(500);
  EXPECT_EQ(ticks, 1);
}

TEST_F(LoopFixture, FramesFollowTheFrameRateOnTheVirtualClock) {
  int frames = 0;
  loop.sigEnterFrame.add([&] {
    ++frames;
    // One request brings one frame, so a running animation has to ask again in each frame.
    loop.requestFrame();
  });
  loop.requestFrame();
  clock.advance(1000);
  EXPECT_EQ(frames, 10);
  loop.setFrameRate(50);
  clock.advance(1000);
  // 10 frames from the first second and 50 from the second.
  EXPECT_EQ(frames, 60);
}

TEST_F(LoopFixture, FramesTickOnlyWhileAskedForAndKeepTheirBeat) {
  std::vector<std::int64_t> frames;
  int wanted = 0;  // frames still to ask for from inside a frame
  loop.sigEnterFrame.add([&] {
    frames.push_back(clock.now());
    // The first frame comes from the request outside and two more from here, which makes three.
    if (wanted > 0 && wanted--) loop.requestFrame();
  });
  clock.advance(1000);
  EXPECT_TRUE(frames.empty());
  EXPECT_FALSE(loop.scheduler().nextDue()) << "an idle loop schedules nothing";

  wanted = 2;
  loop.requestFrame();
  loop.requestFrame();  // asked twice, ticks once
  clock.advance(1000);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{1100, 1200, 1300}));
  EXPECT_EQ(loop.framesTicked(), 3u);

  // Asked for after a still spell: the next tick of the rate, as if it had ticked all along.
  clock.advance(55);  // 2055
  loop.requestFrame();
  clock.advance(1000);
  // The next multiple of 100 after 2055, not 2055 + 100.
  EXPECT_EQ(frames.back(), 2100);
  EXPECT_EQ(frames.size(), 4u);
}

TEST_F(LoopFixture, PostedWorkRunsOnTheNextTurnNotInsideTheCall) {
  bool ran = false;
  loop.post([&] { ran = true; });
  EXPECT_FALSE(ran);
  loop.runOnce();
  EXPECT_TRUE(ran);
}
