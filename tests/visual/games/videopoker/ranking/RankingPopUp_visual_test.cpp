/*
 * Opens the stage ranking pop-up by clicking the bottom bar's button, then checks where the window
 * lies and what it shows. SetUp makes the renderer, builds the machine with the ranking's factory
 * plugged in and feeds it four ranking entries. Each test clicks, advances the time and inspects
 * the pop-up that the view then holds. The second test swaps the shared machine settings before
 * its click, so that the window starts from another place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopoker/view/VideoPokerMainActions.hpp"
#include "games/videopoker/view/ranking/ShowRanking.hpp"
#include "platform/render/Renderer.hpp"
#include "unit/games/videopoker/view/MachineViewFixture.hpp"

// The stage ranking pop-up over the machine at both reference sizes, saved under visual/ranking/ for a
// person to look at: the podium, the player's own later place, and two invitations.

namespace {

using games::videopoker::view::VideoPokerMainActions;
using games::videopoker::view::VideoPokerScreens;
using games::videopoker::view::ranking::ShowRanking;
using games::videopoker::view::ranking::VideoPokerSocialRankingPop;

struct Size {
  int width;
  int height;
};

class RankingPopUp : public machinetest::MachineViewTest, public ::testing::WithParamInterface<Size> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so the base can already be
  // given the size here.
  RankingPopUp() : MachineViewTest(GetParam().width, GetParam().height) {}

  void SetUp() override {
    MachineViewTest::SetUp();
    auto made = platform::render::Renderer::create(*stage, {.headless = true});
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an empty
    // renderer; TearDown still runs, and resetting an empty pointer does nothing.
    ASSERT_TRUE(made.ok()) << made.error().message;
    renderer = std::move(*made);
    VideoPokerScreens screens;
    // Stores the function itself, not a pop-up. It must be in place before build(), which takes
    // the screens over by move.
    screens.actions[VideoPokerScreens::SHOW_RANKING] = &ShowRanking::make;
    build(std::move(screens));
    loadCards();
    framework::config::ConfigData::me().setValue("username", "fb_900");
    // The id 900 appears three times: in the user name, in this store and in the last ranking
    // entry. The first test expects that entry to be recognised as the player's own.
    platform::store::LocalStore::getLocal("sovideopokernorvel").set("fb_uid", "900");
    view->handleData("machine-ranking",
                     std::make_shared<games::videopoker::model::entities::RankingUserList>(nlohmann::json::parse(R"([
      {"rankPosition":1,"rankValue":4200,"nombre":"Alejandra","fbRankData":{"idFacebook":"901"}},
      {"rankPosition":2,"rankValue":3900,"nombre":"Bruno","fbRankData":{"idFacebook":"902"}},
      {"rankPosition":3,"rankValue":3100,"nombre":"Carla Montenegro","fbRankData":{"idFacebook":"903"}},
      {"rankPosition":7,"rankValue":1200,"nombre":"tp_1","fbRankData":{"idFacebook":"900"}}])")));
    advance(500);
  }
  void TearDown() override {
    // The renderer was created on the fixture's stage, so it goes before the base class tears its
    // own things down.
    renderer.reset();
    MachineViewTest::TearDown();
  }

  std::shared_ptr<platform::display::BitmapData> shoot(const std::string& name) {
    auto frame = renderer->capture();
    const auto folder = std::filesystem::path(VP_BINARY_DIR) / "visual" / "ranking";
    std::filesystem::create_directories(folder);
    // The size is part of the name so that the two runs of a test keep separate pictures, such as
    // ranking_960x640.png and ranking_1024x768.png.
    const auto file =
        folder / (name + "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png");
    // ASSERT_TRUE cannot be used here, since it returns without a value and this method must
    // return the frame.
    EXPECT_TRUE(frame->savePng(file.string()).ok()) << file;
    return frame;
  }

  std::unique_ptr<platform::render::Renderer> renderer;
};

TEST_P(RankingPopUp, OverTheMachine) {
  click(*layoutChild("bottomBarUI/btnRanking"));
  advance(1300);
  const auto pop = std::dynamic_pointer_cast<VideoPokerSocialRankingPop>(view->ranking);
  // The cast gives null both when no pop-up opened and when it is of another type; the test stops
  // before using it.
  ASSERT_TRUE(pop);
  auto frame = shoot("ranking");

  // The whole window lies on the screen.
  const auto bounds = pop->getBounds(nullptr);
  EXPECT_GE(bounds.x, 0);
  EXPECT_GE(bounds.y, 0);
  EXPECT_LE(bounds.x + bounds.width, GetParam().width);
  EXPECT_LE(bounds.y + bounds.height, GetParam().height);
  // An invitation shows its green picture; the player's own ribbon is green too.
  const auto invite = pop->items()[4]->view()->localToGlobal({64, 40});
  const auto px = frame->getPixel32(int(invite.x), int(invite.y));
  // Compares green with red instead of with a fixed shade: 0x40A030 would pass because 0xA0 is
  // above 0x40.
  EXPECT_GT((px >> 8) & 0xFF, (px >> 16) & 0xFF) << std::hex << px;
  // The four ranking entries come first, in the order given, so index 3 is the seventh-placed
  // player and index 4 the first invitation.
  EXPECT_TRUE(pop->items()[3]->me());
}

// The phones' place lies low, by the bar's ranking button: the grown window stands above the bar.
TEST_P(RankingPopUp, FromThePhonesPlaceItStaysAboveTheBottomBar) {
  auto& looks = games::videopoker::settings::VideoPokerSettings::me();
  const auto standalone = looks.machineSettings();
  // Changes a copy, so the object behind standalone keeps its own rankPosition.
  auto phone = std::make_shared<games::videopoker::settings::MachineSettings>(*standalone);
  phone->rankPosition = platform::display::Point{78, 564};
  looks.setMachineSettings(phone);
  click(*layoutChild("bottomBarUI/btnRanking"));
  advance(1300);
  const auto pop = std::dynamic_pointer_cast<VideoPokerSocialRankingPop>(view->ranking);
  ASSERT_TRUE(pop);
  shoot("ranking_phone_place");
  const auto bounds = pop->getBounds(nullptr);
  EXPECT_GE(bounds.x, 0);
  EXPECT_GE(bounds.y, 0);
  EXPECT_LE(bounds.x + bounds.width, GetParam().width);
  // The limit is the bar's top edge, not the screen's bottom; a window that just touches the bar
  // still passes.
  EXPECT_LE(bounds.bottom(), layoutChild("bottomBarUI")->getBounds(nullptr).y) << "over the bottom bar";
  looks.setMachineSettings(standalone);
}

// Runs each test once per size, with the size ending its name, as in
// ReferenceSizes/RankingPopUp.OverTheMachine/960x640.
INSTANTIATE_TEST_SUITE_P(ReferenceSizes, RankingPopUp, ::testing::Values(Size{960, 640}, Size{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
