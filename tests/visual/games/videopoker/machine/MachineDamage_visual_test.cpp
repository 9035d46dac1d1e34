#include <gtest/gtest.h>

#include <string>

#include "games/videopoker/view/VideoPokerMainActions.hpp"
#include "platform/render/Renderer.hpp"
#include "support/PixelDifference.hpp"
#include "unit/games/videopoker/view/MachineViewFixture.hpp"

// Frames drawn only where something changed must equal, pixel for pixel, the same frames drawn in full:
// over a hand on the machine screen (deal, holds, draw, win marking), the next-game arrow animating and
// the tutorial's window over the machine, at both reference sizes. Two renderers show the one stage:
// the first draws its frames as the loop goes, from kept layers where shapes hold still; the second
// draws the whole screen whenever compared, filling every shape again.

namespace {

using games::videopoker::view::VideoPokerMainActions;

struct Size {
  int width;
  int height;
};

class DamageTracking : public machinetest::MachineViewTest, public ::testing::WithParamInterface<Size> {
 protected:
  DamageTracking() : MachineViewTest(GetParam().width, GetParam().height) {}

  void SetUp() override {
    MachineViewTest::SetUp();
    build();
    loadCards();
    for (auto* r : {&tracked, &full}) {
      auto made = platform::render::Renderer::create(*stage, {.headless = true, .keepFills = r == &tracked});
      ASSERT_TRUE(made.ok()) << made.error().message;
      *r = std::move(*made);
    }
    view->handleData("user-info", std::string("tp_1"));
    view->handleData("current-step", std::string("bet"));
    view->handle(VideoPokerMainActions::ENABLE_BET);
    view->handle(VideoPokerMainActions::ENABLE_DEAL);
  }
  void TearDown() override {
    tracked.reset();
    full.reset();
    MachineViewTest::TearDown();
  }

  /** Compares the frame the tracking renderer has with a frame drawn in full now. */
  void compare(const std::string& moment) {
    ++compared;
    testsupport::expectSameAsWholeFrame(*tracked, *full, moment, VP_BINARY_DIR "/visual/machine/damage");
  }

  /** Runs the loop frame by frame, comparing every few frames and at the end. */
  void play(std::int64_t ms, const std::string& moment) {
    constexpr int kFrameMs = 33;
    for (std::int64_t t = 0; t < ms; t += kFrameMs) {
      advance(kFrameMs);
      if (++frames % 3 == 0) compare(moment + " +" + std::to_string(t) + " ms");
    }
    compare(moment + " (end)");
  }

  std::unique_ptr<platform::render::Renderer> tracked, full;
  int frames = 0;
  int compared = 0;
};

TEST_P(DamageTracking, AHandTheArrowAndATutorialWindowMatchFullFrames) {
  play(300, "ready to deal");
  view->handleData("current-step", std::string("dealing"));
  view->startGame({0, 13, 26, 39, 12});
  play(2100, "deal");
  view->handleData("current-step", std::string("hold"));
  for (int slot : {0, 1, 2}) {
    click(*view->cards[std::size_t(slot)]);
    play(100, "hold " + std::to_string(slot));
  }
  click(*view->cards[1]);  // and let go again
  play(100, "hold released");
  click(*view->cards[3]);
  view->handleData("current-step", std::string("game"));
  view->discard();
  play(600, "discard");
  view->endGame({0, 13, 26, 39, 25});
  play(1700, "draw");
  view->handleData("prize-info",
                   games::videopoker::view::VideoPokerMainView::Prize{400, {0, 2, 3}, 1400, "Four aces", 3});
  view->handle(VideoPokerMainActions::SHOW_PRIZE);
  play(4 * 800 + 100, "win marking");
  view->newGame();
  play(1500, "table cleared");
  play(machinetest::VideoPokerMainView::ARROW_MS + 1000, "next-game arrow");
  view->handle(VideoPokerMainActions::SHOW_TUTORIAL);
  play(600, "tutorial window");
  view->handle(VideoPokerMainActions::NEXT_TUTORIAL_STEP);
  play(600, "tutorial step 2");
  view->handle(VideoPokerMainActions::HIDE_TUTORIAL);
  play(600, "tutorial closed");
  // The tracking renderer drew far less than whole frames, or this compared nothing worth comparing.
  const double area = double(stage->stageWidth()) * stage->stageHeight();
  EXPECT_LT(double(tracked->pixelsDrawn()), 0.8 * area * double(tracked->framesDrawn()));
  EXPECT_GT(compared, 100);
  EXPECT_GT(tracked->keptFillsDrawn(), 1000u);
  EXPECT_EQ(full->keptFillsDrawn(), 0u);
}

INSTANTIATE_TEST_SUITE_P(ReferenceSizes, DamageTracking, ::testing::Values(Size{960, 640}, Size{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
