#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "games/videopoker/model/entities/ServerXml.hpp"
#include "games/videopoker/view/VideoPokerMainActions.hpp"
#include "platform/render/Renderer.hpp"
#include "unit/games/videopoker/view/MachineViewFixture.hpp"

// The machine screen after a deal, with held cards and with a marked prize, at both reference sizes,
// saved under visual/machine/ for a person to look at; the pixels checked are the ones that prove the
// screen shows what it should.

namespace {

using games::videopoker::view::VideoPokerMainActions;

struct Size {
  int width;
  int height;
};

class MachineScreen : public machinetest::MachineViewTest, public ::testing::WithParamInterface<Size> {
 protected:
  MachineScreen() : MachineViewTest(GetParam().width, GetParam().height) {}

  void SetUp() override {
    MachineViewTest::SetUp();
    auto made = platform::render::Renderer::create(*stage, {.headless = true});
    ASSERT_TRUE(made.ok()) << made.error().message;
    renderer = std::move(*made);
    build();
    loadCards();
    view->handleData("user-info", std::string("tp_1"));
    view->handleData("current-step", std::string("bet"));
    view->handle(VideoPokerMainActions::ENABLE_BET);
    view->handle(VideoPokerMainActions::ENABLE_DEAL);
    // A machine in play: one challenge star of three earned, the mini-game meter past half, 3rd place.
    auto config = games::videopoker::model::entities::ServerXml::parse(
        "<retoConfig><objetivo>100</objetivo><objetivo>300</objetivo><objetivo>600</objetivo></retoConfig>");
    ASSERT_TRUE(config);
    view->handleData("achievements-config", std::shared_ptr<const pugi::xml_document>(*config));
    view->handleData("achievements-completed", 1);
    view->handleData("minijuego-progress", 60);
    platform::store::LocalStore::getLocal("sovideopokernorvel").set("tmp_uid", "7");
    view->handleData("machine-ranking", std::make_shared<games::videopoker::model::entities::RankingUserList>(
                                            nlohmann::json::parse(R"([{"rankPosition":3,"idUser":7}])")));
    advance(1000);
  }
  void TearDown() override {
    renderer.reset();
    MachineViewTest::TearDown();
  }

  std::shared_ptr<platform::display::BitmapData> shoot(const std::string& name) {
    auto frame = renderer->capture();
    const auto folder = std::filesystem::path(VP_BINARY_DIR) / "visual" / "machine";
    std::filesystem::create_directories(folder);
    const auto file =
        folder / (name + "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png");
    EXPECT_TRUE(frame->savePng(file.string()).ok()) << file;
    return frame;
  }

  void deal() {
    view->handleData("current-step", std::string("dealing"));
    view->startGame({0, 13, 26, 39, 12});  // four aces and a king
    advance(2100);
    view->handleData("current-step", std::string("hold"));
  }

  std::unique_ptr<platform::render::Renderer> renderer;
};

TEST_P(MachineScreen, AfterADeal) {
  deal();
  auto frame = shoot("deal");
  // The middle of the first card shows its white face.
  const auto centre = view->cards[0]->localToGlobal({0, 0});
  EXPECT_GT((frame->getPixel32(int(centre.x), int(centre.y) - 60) >> 16) & 0xFF, 0xD0u);
}

TEST_P(MachineScreen, WithHeldCards) {
  deal();
  click(*view->cards[0]);
  click(*view->cards[2]);
  advance(100);
  EXPECT_TRUE(view->cards[0]->hold());
  EXPECT_TRUE(view->cards[2]->hold());
  shoot("held");
}

TEST_P(MachineScreen, WithAMarkedPrize) {
  deal();
  click(*view->cards[0]);
  click(*view->cards[1]);
  click(*view->cards[2]);
  click(*view->cards[3]);
  view->handleData("current-step", std::string("game"));
  view->discard();
  advance(600);
  view->endGame({0, 13, 26, 39, 25});
  advance(1700);
  view->handleData("prize-info",
                   games::videopoker::view::VideoPokerMainView::Prize{400, {0, 1, 2, 3}, 1400, "Four aces", 3});
  view->handle(VideoPokerMainActions::SHOW_PRIZE);
  advance(4 * 800 + 100);
  for (int slot : {0, 1, 2, 3}) EXPECT_TRUE(view->cards[slot]->winAnim()) << slot;
  shoot("prize");
}

TEST_P(MachineScreen, TutorialSteps) {
  view->handle(VideoPokerMainActions::SHOW_TUTORIAL);
  advance(500);
  shoot("tutorial_step1");
  for (int i = 0; i < 2; ++i) {
    view->handle(VideoPokerMainActions::NEXT_TUTORIAL_STEP);
    advance(3000);
  }
  deal();
  EXPECT_EQ(view->tutorial->currentStep(), 4);
  shoot("tutorial_step4");
}

TEST_P(MachineScreen, StandsStillWithoutFrameTicksUntilItsHintArrowComesUp) {
  view->handleData("minijuego-progress", 30);  // under the mark where the meter's shine sweeps
  advance(1000);                               // 2000 ms: the meter has filled; the arrow is due at 5000 ms
  ASSERT_TRUE(view->arrowPending());
  const auto ticked = loop.framesTicked();
  const auto drawn = renderer->framesDrawn();
  advance(2900);
  EXPECT_EQ(loop.framesTicked(), ticked) << "a still screen ticks no frames";
  EXPECT_FALSE(loop.frameRequested());
  EXPECT_EQ(renderer->framesDrawn(), drawn);

  advance(700);  // the arrow comes up and plays until the next input
  EXPECT_FALSE(view->arrowPending());
  EXPECT_GE(loop.framesTicked(), ticked + 10);
  EXPECT_GT(renderer->framesDrawn(), drawn);
  EXPECT_TRUE(loop.frameRequested());
}

INSTANTIATE_TEST_SUITE_P(ReferenceSizes, MachineScreen, ::testing::Values(Size{960, 640}, Size{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
