#include <gtest/gtest.h>

#include "games/videopoker/view/guide/ShowGuide.hpp"
#include "games/videopoker/view/guide/VideoPokerGuide.hpp"
#include "games/videopoker/view/table/RowLook.hpp"
#include "games/videopoker/view/table/ShowTable.hpp"
#include "games/videopoker/view/table/TaulaItemRenderer.hpp"
#include "games/videopoker/view/table/VideoPokerTable.hpp"
#include "games/videopoker/view/table/VideoPokerTableSmall.hpp"
#include "games/videopoker/view/text/TextFit.hpp"
#include "platform/display/TextField.hpp"
#include "unit/games/videopoker/view_screens/ScreensFixture.hpp"

// The pay table on the machine screen as the main view drives it (filled by "initTable", the bet's
// column, the won prize, dragging), its rows' looks and name fitting, and the window for phones.

namespace {

using games::videopoker::view::table::TaulaItemRenderer;
using games::videopoker::view::table::VideoPokerTable;
using games::videopoker::view::table::VideoPokerTableSmall;
using games::videopoker::view::text::TextFit;
using platform::display::TextField;
using screenstest::classicPrizes;

std::uint32_t colorOf(const TextField& field) { return field.getTextFormat().color.value_or(0xDEAD); }
double sizeOf(const TextField& field) { return field.getTextFormat().size.value_or(-1); }

class PayTable : public screenstest::MachineScreensTest {
 protected:
  VideoPokerTableSmall& table() { return dynamic_cast<VideoPokerTableSmall&>(*view->table()); }
  const std::vector<std::shared_ptr<TaulaItemRenderer>>& rows() { return table().rowList(); }
  TaulaItemRenderer& rowOf(int id) {
    for (auto& row : rows())
      if (row->getId() == id) return *row;
    throw std::runtime_error("no row " + std::to_string(id));
  }
  double columnAlpha(int column) {
    return view->table()->view()->getChildByName("col" + std::to_string(column) + "bg_sel")->alpha();
  }
  /** Where the row stands in the table's space. */
  double rowY(const TaulaItemRenderer& row) { return table().holder()->y() + row.y(); }
  double anchorY() { return view->table()->view()->getChildByName("anchor")->y(); }
  std::string text(const std::string& name) {
    return std::dynamic_pointer_cast<TextField>(view->table()->view()->getChildByName(name))->text();
  }
};

TEST_F(PayTable, FillsOneRowPerPrizeTopPrizeFirstWithTheHeader) {
  buildWith(classicPrizes(9));
  ASSERT_EQ(rows().size(), 9u);
  for (std::size_t k = 0; k < rows().size(); ++k) {
    const auto& row = *rows()[k];
    const int documentIndex = 8 - static_cast<int>(k);
    EXPECT_EQ(row.getId(), documentIndex + 1) << k;
    EXPECT_DOUBLE_EQ(row.y(), 20.0 * static_cast<double>(k)) << k;
    EXPECT_DOUBLE_EQ(row.x(), -5) << k;
    // The stripe is hidden on the prizes at odd positions of the document.
    EXPECT_EQ(row.stripe()->visible(), documentIndex % 2 == 0) << k;
    EXPECT_EQ(row.payoutField(3)->text(), std::to_string((documentIndex + 1) * 3)) << k;
  }
  EXPECT_TRUE(rows().front()->maxWin());
  EXPECT_FALSE(rows().back()->maxWin());
  EXPECT_EQ(rows().front()->nameField()->text(), "Straight Flush");
  EXPECT_EQ(text("txtApuesta"), "Current bet");
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(text("txtBet" + std::to_string(c)), std::to_string(10 * c));
  // The bottom row (the first prize) has been scrolled to the anchor.
  EXPECT_DOUBLE_EQ(rowY(*rows().back()), anchorY());
}

TEST_F(PayTable, TheBetColumnFadesInAndPaintsThePayouts) {
  buildWith(classicPrizes(9));
  view->setCurrentBet(30, 3);
  advance(250);
  EXPECT_GT(columnAlpha(3), 0.0);
  EXPECT_LT(columnAlpha(3), 1.0);
  advance(300);
  for (int c = 1; c <= 5; ++c) EXPECT_DOUBLE_EQ(columnAlpha(c), c == 3 ? 1.0 : 0.0) << c;
  for (const auto& row : rows())
    for (int c = 1; c <= 5; ++c) {
      const bool topFifth = row->maxWin() && c == 5;
      const std::uint32_t expected = topFifth ? 0xFFFF00 : c == 3 ? 0xFFFFFF : 0xC19793;
      EXPECT_EQ(colorOf(*row->payoutField(c)), expected) << row->getId() << " column " << c;
      EXPECT_DOUBLE_EQ(sizeOf(*row->payoutField(c)), 18);
    }

  // A new column stops the running fade at once; the top prize's fifth payout keeps its colour.
  view->setCurrentBet(50, 5);
  advance(100);
  view->setCurrentBet(40, 4);
  EXPECT_DOUBLE_EQ(columnAlpha(5), 0.0);
  advance(600);
  EXPECT_DOUBLE_EQ(columnAlpha(5), 0.0);
  EXPECT_DOUBLE_EQ(columnAlpha(4), 1.0);
  view->setCurrentBet(50, 5);
  EXPECT_EQ(colorOf(*rows().front()->payoutField(5)), 0xFFFF00u);
}

TEST_F(PayTable, MarkingAPrizeScrollsToItAndStopAnimationMakesEveryRowPlain) {
  buildWith(classicPrizes(13));
  view->setCurrentBet(20, 2);
  auto& won = rowOf(11);  // the third row from the top, above the table's window at first
  EXPECT_FALSE(won.visible());
  // A row low in the table comes to the anchor.
  auto& low = rowOf(3);
  view->table()->highlight({3, 0});
  advance(550);
  EXPECT_DOUBLE_EQ(rowY(low), anchorY());
  view->table()->stopAnimation();

  // A row near the top comes as near as the rows go: the top row at the holder's place.
  view->table()->highlight({11, 0});
  advance(550);
  EXPECT_DOUBLE_EQ(table().holder()->y(), table().homeY());
  EXPECT_TRUE(won.visible());
  for (const auto& row : rows()) EXPECT_EQ(row->visible(), rowY(*row) <= anchorY()) << row->getId();
  EXPECT_TRUE(won.background()->visible());
  EXPECT_EQ(colorOf(*won.nameField()), 0xFFFF00u);
  EXPECT_DOUBLE_EQ(sizeOf(*won.nameField()), 18);
  EXPECT_EQ(colorOf(*won.payoutField(2)), 0x000000u);
  EXPECT_EQ(colorOf(*won.payoutField(1)), 0xC19793u);
  // It draws above its neighbours.
  EXPECT_EQ(table().holder()->getChildIndex(&won), table().holder()->numChildren() - 1);

  // Marking again plays the glow from its first frame again.
  advance(200);
  EXPECT_GT(won.background()->currentFrame(), 1);
  view->table()->highlight({11, 0});
  EXPECT_EQ(won.background()->currentFrame(), 1);

  view->table()->stopAnimation();
  for (const auto& row : rows()) {
    EXPECT_FALSE(row->background()->visible()) << row->getId();
    EXPECT_EQ(colorOf(*row->nameField()), 0xFFFFFFu) << row->getId();
  }
  EXPECT_EQ(colorOf(*won.payoutField(2)), 0xFFFFFFu);
  EXPECT_EQ(colorOf(*rows().front()->payoutField(5)), 0xFFFF00u);
}

TEST_F(PayTable, APrizeWithoutARowMarksNothing) {
  buildWith(classicPrizes(9));
  const double before = table().holder()->y();
  view->table()->highlight({42, 0});
  advance(600);
  EXPECT_DOUBLE_EQ(table().holder()->y(), before);
  for (const auto& row : rows()) EXPECT_FALSE(row->won());
}

TEST_F(PayTable, NamesShrinkToTheirCellButNeverBelowTheSmallestSize) {
  buildWith({{1, "Pair"}, {2, "A very long prize name that cannot possibly fit in the name cell"}});
  EXPECT_DOUBLE_EQ(sizeOf(*rowOf(1).nameField()), 18);
  const double shrunk = sizeOf(*rowOf(2).nameField());
  EXPECT_LT(shrunk, 18);
  EXPECT_GE(shrunk, TextFit::MIN_SIZE);
  // A cell narrower than any text: the fitting stops at the smallest size instead of running on.
  platform::display::TextFormat format;
  format.font = "DejaVu Sans";
  EXPECT_DOUBLE_EQ(TextFit::sizeForWidth("Royal Flush", format, 18, 1), TextFit::MIN_SIZE);
  EXPECT_DOUBLE_EQ(TextFit::sizeForWidth("Royal Flush", format, 18, 400), 18);
}

TEST_F(PayTable, DraggingMovesTheRowsOnlyWithinTheBounds) {
  buildWith(classicPrizes(13));
  ASSERT_TRUE(table().dragBounds());
  const auto bounds = *table().dragBounds();
  const double start = table().holder()->y();
  EXPECT_GE(start, bounds.y);
  EXPECT_LT(start - 30, bounds.y);
  auto asset = view->table()->view();
  const auto at = asset->localToGlobal({400, 120});
  stage->pointerMove(at.x, at.y);
  stage->pointerDown(at.x, at.y);
  EXPECT_TRUE(table().dragging());
  // Upwards would leave the bounds: the rows stay, but the pointer is remembered.
  stage->pointerMove(at.x, at.y - 30);
  advance(50);
  EXPECT_DOUBLE_EQ(table().holder()->y(), start);
  // Downwards from there moves them by the pointer's step.
  stage->pointerMove(at.x, at.y - 10);
  advance(50);
  EXPECT_DOUBLE_EQ(table().holder()->y(), start + 20);
  stage->pointerUp(at.x, at.y - 10);
  EXPECT_FALSE(table().dragging());
  stage->pointerMove(at.x, at.y + 40);
  advance(50);
  EXPECT_DOUBLE_EQ(table().holder()->y(), start + 20);

  // Down to the top row at the holder's place, and no further.
  stage->pointerDown(at.x, at.y);
  for (int step = 1; step <= 10; ++step) {
    stage->pointerMove(at.x, at.y + 10 * step);
    advance(20);
  }
  stage->pointerUp(at.x, at.y + 100);
  EXPECT_LE(table().holder()->y(), table().homeY());
  EXPECT_GT(table().holder()->y(), table().homeY() - 10);
}

TEST_F(PayTable, AShortTableNeitherScrollsNorDrags) {
  buildWith(classicPrizes(3));
  EXPECT_DOUBLE_EQ(table().holder()->y(), table().homeY());
  view->table()->highlight({3, 0});
  advance(600);
  EXPECT_DOUBLE_EQ(table().holder()->y(), table().homeY());
  for (const auto& row : rows()) EXPECT_TRUE(row->visible());
}

struct RoutingCase {
  const char* platform;
  bool opensWindow;
};

class PrizeNameTouch : public PayTable, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(PrizeNameTouch, OpensTheWindowOnPhonesAndTheGuideElsewhere) {
  framework::config::ConfigData::me().setValue("platform", GetParam().platform);
  buildWith(classicPrizes(9));
  advance(600);
  click(*rowOf(4).nameField());
  advance(700);
  if (GetParam().opensWindow) {
    ASSERT_TRUE(view->tableBig);
    EXPECT_FALSE(view->guide);
    auto window = std::dynamic_pointer_cast<VideoPokerTable>(view->tableBig);
    ASSERT_EQ(window->rows().size(), 9u);
    EXPECT_EQ(window->rows().front()->getId(), 9);
    EXPECT_EQ(colorOf(*window->rows().front()->payoutField(5)), 0xFFFF00u);
    EXPECT_EQ(colorOf(*window->rows().back()->payoutField(5)), 0xFFFFFFu);
    // A click anywhere on the window closes it, and the cover goes with it.
    click(*window->rows()[3]->payoutField(2));
    EXPECT_FALSE(view->tableBig);
    EXPECT_EQ(window->parent(), nullptr);
  } else {
    ASSERT_TRUE(view->guide);
    EXPECT_FALSE(view->tableBig);
    auto guide = std::dynamic_pointer_cast<games::videopoker::view::guide::VideoPokerGuide>(view->guide);
    EXPECT_EQ(guide->marked(), 3);
    EXPECT_EQ(guide->selectedTitle()->text(), "Three of a Kind");
  }
}

INSTANTIATE_TEST_SUITE_P(Platforms, PrizeNameTouch,
                         ::testing::Values(RoutingCase{"android", true}, RoutingCase{"ios", true},
                                           RoutingCase{"web", false}, RoutingCase{"desktop", false}),
                         [](const auto& info) { return std::string(info.param.platform); });

TEST_F(PayTable, OverAWindowRowsNameThePointerFigureStandsInForTheCursor) {
  framework::config::ConfigData::me().setValue("platform", "android");
  buildWith(classicPrizes(9));
  view->handle(M::SHOW_TABLE);
  advance(700);
  auto window = std::dynamic_pointer_cast<VideoPokerTable>(view->tableBig);
  ASSERT_TRUE(window);
  auto& row = *window->rows()[2];
  const auto name = row.nameField()->getBounds(nullptr);
  stage->pointerMove(name.x + 10, name.y + name.height / 2);
  ASSERT_TRUE(row.pointer());
  EXPECT_EQ(row.pointer()->parent(), window.get());
  EXPECT_FALSE(stage->cursorVisible());
  stage->pointerMove(name.x + 30, name.y + name.height / 2);
  EXPECT_NEAR(row.pointer()->localToGlobal({0, 0}).x, name.x + 30, 0.5);
  stage->pointerMove(name.x + name.width + 40, name.y + name.height / 2);  // over a payout
  EXPECT_FALSE(row.pointer());
  EXPECT_TRUE(stage->cursorVisible());
  // A window closed under the pointer gives the cursor back.
  stage->pointerMove(name.x + 10, name.y + name.height / 2);
  EXPECT_FALSE(stage->cursorVisible());
  click(*row.nameField());
  EXPECT_FALSE(view->tableBig);
  EXPECT_TRUE(stage->cursorVisible());
}

TEST_F(PayTable, TheWindowDoesNotOpenOverAnOpenGuide) {
  buildWith(classicPrizes(9));
  view->handle(M::SHOW_GUIDE);
  view->handle(M::SHOW_TABLE);
  EXPECT_TRUE(view->guide);
  EXPECT_FALSE(view->tableBig);
}

}  // namespace
