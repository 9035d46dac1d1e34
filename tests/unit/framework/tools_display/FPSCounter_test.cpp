/*
 * Drives the counter with a virtual clock, so the frame count in each second is exact. The texts
 * keep their placeholders until a full second has passed, then show that second's rate and the
 * memory.
 */
#include "framework/tools/display/FPSCounter.hpp"

#include <gtest/gtest.h>

#include "platform/display/Stage.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace {

using framework::tools::display::FPSCounter;
using platform::display::TextField;

TEST(FPSCounterTest, ShowsTheRateOfEachSecondAndTheMemoryBelowIt) {
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock, 25};
  auto stage = std::make_shared<platform::display::Stage>(loop, 960, 640);
  auto counter = std::make_shared<FPSCounter>(loop, 10, 20, 0x000000);
  EXPECT_DOUBLE_EQ(counter->x(), 10);
  // The counter was given 20 and sits 100 lower.
  EXPECT_DOUBLE_EQ(counter->y(), 120);
  auto rate = std::dynamic_pointer_cast<TextField>(counter->getChildAt(0));
  auto memory = std::dynamic_pointer_cast<TextField>(counter->getChildAt(1));
  ASSERT_TRUE(rate && memory);
  EXPECT_EQ(rate->text(), "----- fps");
  EXPECT_EQ(memory->text(), "----- kb");
  EXPECT_EQ(rate->textColor(), 0x000000u);
  EXPECT_EQ(memory->textColor(), FPSCounter::MEMORY_COLOR);
  EXPECT_DOUBLE_EQ(*rate->defaultTextFormat().size, FPSCounter::TEXT_SIZE);

  stage->addChild(counter);
  // At 25 frames a second a frame lasts 40 ms, so 960 ms are 24 frames and still no full second.
  // The next 40 ms complete it.
  clock.advance(960);
  EXPECT_EQ(rate->text(), "----- fps");
  clock.advance(40);
  EXPECT_EQ(rate->text(), "25.0 fps");
  // Read through the class, not through this counter, so the value is shared between counters.
  EXPECT_DOUBLE_EQ(FPSCounter::lowest, 25.0);
  EXPECT_NE(memory->text().find(" kb"), std::string::npos);
  EXPECT_NE(memory->text(), "----- kb");
  EXPECT_DOUBLE_EQ(memory->y(), rate->y() + rate->height());

  loop.setFrameRate(10);
  clock.advance(1000);
  EXPECT_EQ(rate->text(), "10.0 fps");
  EXPECT_DOUBLE_EQ(FPSCounter::lowest, 10.0);
  loop.setFrameRate(25);
  clock.advance(1000);
  EXPECT_DOUBLE_EQ(FPSCounter::lowest, 10.0) << "the lowest rate stays";
}

}  // namespace
