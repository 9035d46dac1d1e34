/*
 * Checks that starting a draw sets the stage's frame rate from the configured platform name, and
 * that a node without a stage leaves the loop's rate alone. The name sits in the ConfigData
 * singleton, so each case writes it before the draw.
 */
#include "games/videopoker/view/anims/VideoPokerFrameRate.hpp"

#include <gtest/gtest.h>

#include "framework/config/ConfigData.hpp"
#include "games/videopoker/view/anims/SecondHandAnim.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/tween/Tweener.hpp"

namespace {

using games::videopoker::view::anims::SecondHandAnim;
using games::videopoker::view::anims::VideoPokerFrameRate;

TEST(VideoPokerFrameRate, EveryDrawSetsTheRateOfThePlatform) {
  struct Case {
    const char* platform;
    double fps;
  };
  for (const Case& k : {Case{"android", 27}, Case{"ios", 24}, Case{"web", 60}, Case{"web-external", 60},
                        Case{"ipad", 33}, Case{"desktop", 33}}) {
    // A new loop per case starts at 33, so no rate carries over from the case before.
    platform::runtime::VirtualClock clock;
    platform::runtime::EventLoop loop{clock, 33};
    platform::tween::Tweener tweener{loop};
    auto stage = std::make_shared<platform::display::Stage>(loop, 1024, 768);
    auto container = std::make_shared<platform::display::Sprite>();
    // The rate is set through the container's stage, so the container has to be on one before the
    // draw starts.
    stage->addChild(container);
    framework::config::ConfigData::me().setValue("platform", k.platform);

    // A draw with every card held still sets the rate.
    SecondHandAnim draw(tweener, container, {nullptr, nullptr, nullptr, nullptr, nullptr});
    draw.execute();
    EXPECT_DOUBLE_EQ(stage->frameRate(), k.fps) << k.platform;
  }
}

TEST(VideoPokerFrameRate, ANodeOffStageChangesNothing) {
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock, 33};
  // On a stage this platform would give 27, so a rate still at 33 shows that nothing was set.
  framework::config::ConfigData::me().setValue("platform", "android");
  platform::display::Sprite loose;
  VideoPokerFrameRate::recover(loose);
  EXPECT_DOUBLE_EQ(loop.frameRate(), 33);
}

}  // namespace
