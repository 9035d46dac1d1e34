#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "games/videopoker/model/serverdata/TableData.hpp"
#include "games/videopoker/view/VideoPokerMainActions.hpp"
#include "games/videopoker/view/guide/VideoPokerGuide.hpp"
#include "games/videopoker/view/screens/MachineScreens.hpp"
#include "games/videopoker/view/table/VideoPokerTableSmall.hpp"
#include "platform/render/Renderer.hpp"
#include "server/game/PayTableDocument.hpp"
#include "server/game/StagePayTables.hpp"
#include "unit/games/videopoker/view/MachineViewFixture.hpp"

// The screens over the machine with the local server's real pay tables, at both reference sizes,
// saved under visual/screens/ for a person to look at: the pay table with the bet's column lit and a
// won prize marked, the pay-table window of phones, and the guide with an example hand.

namespace {

using games::videopoker::model::serverdata::TableData;
using games::videopoker::view::VideoPokerMainActions;
using M = VideoPokerMainActions;

struct Size {
  int width;
  int height;
};

class MachineScreens : public machinetest::MachineViewTest, public ::testing::WithParamInterface<Size> {
 protected:
  MachineScreens() : MachineViewTest(GetParam().width, GetParam().height) {}

  void TearDown() override {
    renderer.reset();
    MachineViewTest::TearDown();
  }

  /** The machine of a stage with its pay table filled, on the given platform. */
  void open(int stageId, const char* platform = "android") {
    framework::config::ConfigData::me().setValue("platform", platform);
    const auto* table = server::game::StagePayTables::find(stageId);
    ASSERT_TRUE(table);
    ASSERT_TRUE(TableData::parse(server::game::PayTableDocument::write(*table, "en")).ok());
    auto made = platform::render::Renderer::create(*stage, {.headless = true});
    ASSERT_TRUE(made.ok()) << made.error().message;
    renderer = std::move(*made);
    build(games::videopoker::view::screens::machineScreens());
    loadCards();
    view->handleData("user-info", std::string("tp_1"));
    view->handleData("current-step", std::string("bet"));
    view->handle(M::INIT_TABLE);
    view->handle(M::ENABLE_BET);
    view->handle(M::ENABLE_DEAL);
    advance(1000);
  }

  std::shared_ptr<platform::display::BitmapData> shoot(const std::string& name) {
    auto frame = renderer->capture();
    const auto folder = std::filesystem::path(VP_BINARY_DIR) / "visual" / "screens";
    std::filesystem::create_directories(folder);
    const auto file =
        folder / (name + "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png");
    EXPECT_TRUE(frame->savePng(file.string()).ok()) << file;
    return frame;
  }

  /** The colour at a point of an object, in stage pixels. */
  static std::uint32_t pixelAt(const platform::display::BitmapData& frame, const platform::display::DisplayObject& on,
                               platform::display::Point local) {
    const auto at = on.localToGlobal(local);
    return frame.getPixel32(static_cast<int>(at.x), static_cast<int>(at.y));
  }
  static int red(std::uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); }
  static int green(std::uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFF); }

  std::unique_ptr<platform::render::Renderer> renderer;
};

TEST_P(MachineScreens, PayTableWithTheBetColumnAndAWonPrize) {
  open(1);
  view->setCurrentBet(3, 3);
  view->handleData("prize-info",
                   games::videopoker::view::VideoPokerMainView::Prize{75, {0, 1, 2, 3}, 1075, "Four of a Kind", 8});
  view->table()->highlight({8, 0});
  advance(700);
  auto frame = shoot("paytable");
  auto& table = dynamic_cast<games::videopoker::view::table::VideoPokerTableSmall&>(*view->table());
  ASSERT_EQ(table.rowList().size(), 9u);
  // The third column's background is lit red; the won row's glow is gold.
  auto column = view->table()->view()->getChildByName("col3bg_sel");
  EXPECT_GT(red(pixelAt(*frame, *column, {10, 190})), 0x70);
  const auto& won = *table.rowList()[2];
  ASSERT_EQ(won.getId(), 8);
  EXPECT_GT(green(pixelAt(*frame, won, {160, 10})), 0x40);
}

// Mended: the first prize's name ("Jacks or Better") stood on the table's bottom rim, its descenders on it.
TEST_P(MachineScreens, TheBottomRowsNameStaysAboveThePayTablesRim) {
  constexpr double RIM_INNER_EDGE = 214 - 1.5;  // the table's 3 px rim, drawn on its 214 px edge
  for (int stageId = 1; stageId <= 8; ++stageId) {
    SCOPED_TRACE("stage " + std::to_string(stageId));
    open(stageId);
    auto& table = dynamic_cast<games::videopoker::view::table::VideoPokerTableSmall&>(*view->table());
    ASSERT_FALSE(table.rowList().empty());
    const auto& name = *table.rowList().back()->nameField();
    const auto box = name.getBounds(table.view().get());
    EXPECT_LE(box.y + 2 + name.textHeight(), RIM_INNER_EDGE - 1) << name.text();  // 2: the field's top gutter
    if (stageId == 1) shoot("paytable_bottom_row");
    TearDown();
  }
}

TEST_P(MachineScreens, PayTableWindowOnAPhone) {
  open(6);
  click(*dynamic_cast<games::videopoker::view::table::VideoPokerTableSmall&>(*view->table())
             .rowList()
             .back()
             ->nameField());
  advance(800);
  ASSERT_TRUE(view->tableBig);
  shoot("paytable_window");
}

TEST_P(MachineScreens, GuideWithAnExampleHand) {
  open(1, "desktop");
  view->currentGuideItem = 10;
  view->handle(M::SHOW_COVER);
  view->handle(M::SHOW_GUIDE);
  advance(900);
  auto guide = std::dynamic_pointer_cast<games::videopoker::view::guide::VideoPokerGuide>(view->guide);
  ASSERT_TRUE(guide);
  EXPECT_EQ(guide->facesShown(), 5);
  auto frame = shoot("guide");
  // The first card of the royal flush shows its white face.
  EXPECT_GT(red(pixelAt(*frame, *guide->holder(0), {85, 30})), 0xD0);
}

TEST_P(MachineScreens, WinPopUpWithItsCoins) {
  open(1);
  view->setCurrentBet(5, 5);
  view->handleData("prize-info",
                   games::videopoker::view::VideoPokerMainView::Prize{4000, {0, 1, 2, 3, 4}, 5000, "Royal Flush", 10});
  view->handle(M::SHOW_PRIZE);
  advance(1000);
  ASSERT_TRUE(view->prize && view->prize->visible());
  auto frame = shoot("winpopup");
  // The plate of the pop-up stands in the middle of the screen.
  const auto middle = frame->getPixel32(GetParam().width / 2 - 200, GetParam().height / 2 + 20);
  EXPECT_LT(red(middle), 0x90);
}

INSTANTIATE_TEST_SUITE_P(ReferenceSizes, MachineScreens, ::testing::Values(Size{960, 640}, Size{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
