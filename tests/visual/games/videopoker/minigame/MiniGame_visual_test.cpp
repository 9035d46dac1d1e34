#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/Renderer.hpp"
#include "unit/games/videopoker/minijuego/MiniGameFixture.hpp"

// The double-or-nothing game in each of its layouts, at both reference sizes, saved under
// visual/minigame/ for a person to look at: the pile with a reference card, the row while a card is
// highlighted, and the carousel passing by. The pixels checked prove the reference card is face up.

namespace minigametest {
namespace {

struct Size {
  int width;
  int height;
};

class MiniGameScreen : public MiniGameTest, public ::testing::WithParamInterface<Size> {
 protected:
  MiniGameScreen() : MiniGameTest(GetParam().width, GetParam().height) {}

  void SetUp() override {
    MiniGameTest::SetUp();
    auto made = platform::render::Renderer::create(*stage, {.headless = true});
    ASSERT_TRUE(made.ok()) << made.error().message;
    renderer = std::move(*made);
    view->handleData("user-info", std::string("tp_1"));
    view->handleData("current-step", std::string("mini-game"));
  }
  void TearDown() override {
    renderer.reset();
    MiniGameTest::TearDown();
  }

  std::shared_ptr<platform::display::BitmapData> shoot(const std::string& name) {
    auto frame = renderer->capture();
    const auto folder = std::filesystem::path(VP_BINARY_DIR) / "visual" / "minigame";
    std::filesystem::create_directories(folder);
    const auto file =
        folder / (name + "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png");
    EXPECT_TRUE(frame->savePng(file.string()).ok()) << file;
    return frame;
  }

  /** The reference card's face is light in the middle of its holder. */
  void expectReferenceFaceUp(const platform::display::BitmapData& frame) {
    const auto centre = panel().randomCardHolder().localToGlobal({0, 100});
    const auto pixel = frame.getPixel32(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_GT((pixel >> 8) & 0xFF, 0xC0u) << std::hex << pixel;
  }

  std::unique_ptr<platform::render::Renderer> renderer;
};

TEST_P(MiniGameScreen, ThePileWithAReferenceCard) {
  offer(1, 2, 40, 1);
  ASSERT_TRUE(waitForReference());
  expectReferenceFaceUp(*shoot("pile"));
}

TEST_P(MiniGameScreen, TheRowWithAHighlightedCardAfterAWonStep) {
  offer(1, 2, 40, 2);
  ASSERT_TRUE(waitForReference());
  click(panel().buttonMayor());
  pick(1);
  ASSERT_TRUE(waitForReference());
  click(panel().buttonMenor());
  advance(2100);
  ASSERT_TRUE(panel().cardOverlay().visible());
  expectReferenceFaceUp(*shoot("row"));
}

TEST_P(MiniGameScreen, TheCarouselPassingBy) {
  offer(1, 2, 40, 3);
  ASSERT_TRUE(waitForReference());
  click(panel().buttonMayor());
  advance(3200);
  expectReferenceFaceUp(*shoot("carousel"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, MiniGameScreen, ::testing::Values(Size{960, 640}, Size{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace minigametest
