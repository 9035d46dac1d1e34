/*
 * Draws a two-frame clip that has been made into a button and checks its pixels while idle, under
 * the pointer and disabled. The fixture places the clip on a stage and hands it to the shared
 * Buttonize instance; the test then acts on the stage or on Buttonize and takes a new picture
 * after each step. The steps build on each other: the pointer is still over the button when it is
 * disabled, so the last picture also shows that the hover shadow is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/buttons/Buttonize.hpp"
#include "framework/buttons/ButtonizeFilterCatalog.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "support/ProcessState.hpp"

namespace {

using framework::buttons::Buttonize;
using framework::buttons::ButtonizeFilter;
using framework::buttons::ButtonizeFilterCatalog;
using platform::display::BitmapData;

// The background includes its alpha byte because it is compared with whole ARGB pixels; the two
// faces are plain RGB and are compared through rgb().
constexpr std::uint32_t kIdle = 0x3060C0, kHover = 0x40A0F0, kBackground = 0xFFE0E0E0;

// Frame 1 and frame 2 of the clip draw a 120 x 40 rectangle in their own colour.
std::shared_ptr<platform::display::Timeline> buttonTimeline() {
  auto timeline = std::make_shared<platform::display::Timeline>(2);
  int frame = 1;
  for (std::uint32_t colour : {kIdle, kHover}) {
    platform::display::TimelineChild face;
    // Both ends get the same number before it goes up, so the first face exists on frame 1 only
    // and the second on frame 2 only.
    face.firstFrame = face.lastFrame = frame++;
    // The colour is captured by value, since the loop variable is gone by the time a later call
    // could create the shape.
    face.create = [colour] {
      auto shape = std::make_shared<platform::display::Shape>();
      shape->graphics().beginFill(colour);
      shape->graphics().drawRect(0, 0, 120, 40);
      return shape;
    };
    timeline->addChild(std::move(face));
  }
  return timeline;
}

class ButtonLooksTest : public ::testing::Test {
 protected:
  ButtonLooksTest() {
    // The button covers x 40 to 160 and y 30 to 70. The test's (100, 50) is therefore its middle,
    // while y 75 and y 85 lie 5 and 15 px below its lower edge.
    clip->setPosition(40, 30);
    stage->addChild(clip);
    Buttonize::me().setFilters(ButtonizeFilter{ButtonizeFilterCatalog::DROP_SHADOW(), nullptr, nullptr, nullptr});
    Buttonize::me().create(clip, nullptr);
  }

  // The stage as a picture, saved for a person to look at.
  std::shared_ptr<BitmapData> shoot(const std::string& name) {
    auto picture = std::make_shared<BitmapData>(200, 110, true, kBackground);
    picture->draw(*stage);
    const auto folder = std::filesystem::path(VP_BINARY_DIR) / "visual" / "framework";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(picture->savePng((folder / (name + ".png")).string()).ok());
    return picture;
  }
  static std::uint32_t rgb(std::uint32_t argb) { return argb & 0xFFFFFF; }

  // Members are built in this order and destroyed in reverse: the loop refers to the clock, and
  // the stage is given the loop.
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  testsupport::ProcessStateGuard processState;
  std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop, 200, 110);
  std::shared_ptr<platform::display::MovieClip> clip = std::make_shared<platform::display::MovieClip>(buttonTimeline());
};

TEST_F(ButtonLooksTest, IdleHoverAndDisabledLooks) {
  auto idle = shoot("button_idle");
  EXPECT_EQ(rgb(idle->getPixel32(100, 50)), kIdle);
  EXPECT_EQ(idle->getPixel32(100, 85), kBackground) << "no shadow while idle";

  stage->pointerMove(100, 50);
  auto hover = shoot("button_hover");
  EXPECT_EQ(rgb(hover->getPixel32(100, 50)), kHover);
  // The low byte is blue, 0xE0 in the bare background, so a smaller value means something dark was
  // drawn over it.
  EXPECT_LT(rgb(hover->getPixel32(100, 75)) & 0xFF, 0xE0u) << "the shadow darkens the ground below the button";

  Buttonize::me().disable(clip);
  auto disabled = shoot("button_disabled");
  // (0x30 + 0x60 + 0xC0) / 3 = 0x70 in every channel.
  const std::uint32_t grey = rgb(disabled->getPixel32(100, 50));
  for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((grey >> shift) & 0xFF), 0x70, 1) << std::hex << grey;
  EXPECT_EQ(disabled->getPixel32(100, 85), kBackground) << "the grey filter replaces the shadow";
}

}  // namespace
