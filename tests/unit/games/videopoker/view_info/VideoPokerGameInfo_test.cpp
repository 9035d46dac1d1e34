/*
 * Exercises the machine's information line: status texts, the blinking instant win, the counting
 * total and the player's name. The fixture reads the English texts into the shared language table,
 * builds the panel from the drawn library and records the figures the panel reports. Blinking and
 * counting run on the event loop, so a test starts one, advances the virtual clock to a chosen
 * moment and reads the line, its colour and the figure reached. The last test swaps in small
 * hand-written symbols to show which children the panel can do without.
 */
#include "games/videopoker/view/info/VideoPokerGameInfo.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/language/LangParser.hpp"
#include "framework/tools/display/TextFit.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Child.hpp"
#include "unit/games/videopoker/view_cards/CardTable.hpp"

namespace {

using games::videopoker::view::info::VideoPokerGameInfo;
using platform::assets::AssetLibrary;
using platform::display::DisplayObjectContainer;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kYellow = 0xFFEB2B;

// The panel is declared after the loop and the display objects it is built on, so it is destroyed
// before them.
struct InfoPanel : ::testing::Test {
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  std::shared_ptr<AssetLibrary> library;
  std::shared_ptr<DisplayObjectContainer> ui;
  std::unique_ptr<VideoPokerGameInfo> info;
  std::vector<int> completed;

  void SetUp() override {
    // The expected lines in these tests come from this table, so a failed read stops the test
    // here.
    ASSERT_TRUE(framework::language::LangParser::me().readTable(cardtable::appFile("lang/VIDEO_POKER_en.xml")));
    auto loaded = AssetLibrary::load(std::filesystem::path(VP_SOURCE_DIR) / "assets" / "ui", VP_APP_DIR);
    ASSERT_TRUE(loaded) << loaded.error().message;
    library = *loaded;
    ui = library->create(VideoPokerGameInfo::SYMBOL);
    info = std::make_unique<VideoPokerGameInfo>(loop, ui);
    info->sigCompleted.add([this](int v) { completed.push_back(v); });
  }
  std::string line() const { return info->txtDisplay()->text(); }
  // Only the low 24 bits are compared, so an alpha part in the text colour makes no difference.
  std::uint32_t colour() const { return info->txtDisplay()->textColor() & 0xFFFFFF; }
};

TEST_F(InfoPanel, BuildsOverTheDrawnPanel) {
  auto status = library->check(VideoPokerGameInfo::SYMBOL, VideoPokerGameInfo::CHILDREN);
  EXPECT_TRUE(status) << status.error().message;
  EXPECT_FALSE(info->loading()->visible());
  EXPECT_FALSE(info->loading()->isPlaying());
  EXPECT_FALSE(ui->mouseChildren());
  EXPECT_EQ(info->value(), 0);
}

TEST_F(InfoPanel, StatusesShowTheirTextsAndOtherTextsShowAsTheyAre) {
  struct Case {
    const char* status;
    const char* shown;
  };
  // Two statuses may share a text, as "dealing" and "game" do, and "end" empties the line. A
  // string that is no status passes through unchanged, which lets progress messages use the same
  // call.
  for (const Case& k : {Case{"bet", "PLACE YOUR BET"}, Case{"dealing", "DEALING"}, Case{"hold", "HOLD"},
                        Case{"game", "DEALING"}, Case{"new-game", "PLAY AGAIN"}, Case{"mini-game-win", "YOU GOT IT!"},
                        Case{"end", ""}, Case{"Mixing cards 50%", "Mixing cards 50%"}, Case{"unknown", "unknown"}}) {
    info->updateText(k.status);
    EXPECT_EQ(line(), k.shown) << k.status;
  }
}

TEST_F(InfoPanel, InstantWinTextBlinksOnlyAboveZero) {
  info->updateInstant(0);
  EXPECT_EQ(line(), "You won 0 credits!");
  // A blink would stand at yellow at 960 ms, so white at this moment shows that none was started.
  clock.advance(960);
  EXPECT_EQ(colour(), kWhite) << "no blink for 0";

  info->updateInstant(150);
  EXPECT_EQ(line(), "You won 150 credits!");
  EXPECT_EQ(info->value(), 150);
  clock.advance(240);
  EXPECT_EQ(colour(), kYellow);
  clock.advance(120);
  EXPECT_EQ(colour(), kWhite);
  // Earlier reports are dropped, so the single 150 below can only come from the last stretch: 240
  // + 120 + 600 = 960 ms.
  completed.clear();
  clock.advance(600);
  EXPECT_EQ(colour(), kYellow) << "the blink ends in yellow at 960 ms";
  EXPECT_EQ(completed, std::vector<int>{150}) << "the end of the blink is reported with the figure";
}

TEST_F(InfoPanel, AStatusDuringABlinkTakesTheBlinksColours) {
  info->updateInstant(40);
  clock.advance(130);
  info->updateText("hold");
  // The check falls at 130 + 120 = 250 ms after the blink began, inside its yellow phase. The new
  // text replaces the line but neither stops nor restarts the blink.
  clock.advance(120);
  EXPECT_EQ(line(), "HOLD");
  EXPECT_EQ(colour(), kYellow);
  EXPECT_EQ(info->value(), 40) << "the counter keeps its figure under a status";
}

TEST_F(InfoPanel, TotalCountsOnFromTheFigureReached) {
  info->updateTotal(1000);
  clock.advance(500);
  // The figure is read halfway, before the target changes, because the second count must start
  // from it and not from 0 or 1000.
  const int reached = info->value();
  EXPECT_GT(reached, 0);
  EXPECT_LT(reached, 1000);
  info->updateTotal(2000);
  EXPECT_EQ(info->value(), reached) << "no jump to the old target";
  EXPECT_EQ(line(), "You won " + std::to_string(reached) + " credits!");
  clock.advance(1000);
  EXPECT_EQ(info->value(), 2000);
  EXPECT_EQ(completed.back(), 2000);
  // The count reports its steps as well as its end, so a listener must expect many signals for one
  // total.
  EXPECT_GT(completed.size(), 50u) << "every counting step is reported";
}

TEST_F(InfoPanel, TheNameFieldIsOptionalAndARequiredChildIsChecked) {
  info->init();
  EXPECT_EQ(platform::assets::child<platform::display::TextField>(ui, "txtUserName")->text(), "Loading...");
  auto name = platform::assets::child<platform::display::TextField>(ui, "txtUserName");
  info->setUserinfo("Guest 2038717663");
  EXPECT_LE(name->textWidth(), name->width() - 4) << "a guest's long name fits its box";
  info->setUserinfo("Ana");
  EXPECT_EQ(name->text(), "Ana");
  // The long name before it was shrunk to fit. The fit must begin from the drawn size again, or
  // the smaller size would stick to later names.
  EXPECT_EQ(framework::tools::display::textSize(*name), 15) << "a short name after a long one has the drawn size";

  // NoName lacks the field for the player's name, and NoLine lacks the text holder with its line.
  // Both have the loading clip, so each symbol differs from a complete panel in the one part under
  // test.
  auto bare = AssetLibrary::fromSources({{"ui/test.xml", R"(<library>
         <symbol class="NoName" kind="clip"><instance name="loading" symbol="Spin"/>
           <sprite name="textHolder"><text name="txtDisplay"/></sprite></symbol>
         <symbol class="Spin" frames="2"/>
         <symbol class="NoLine" kind="clip"><instance name="loading" symbol="Spin"/></symbol>
       </library>)"}},
                                        VP_APP_DIR);
  ASSERT_TRUE(bare) << bare.error().message;
  VideoPokerGameInfo nameless(loop, (*bare)->create("NoName"));
  // With no name field, both init() and setUserinfo() must pass over it without throwing, and the
  // line must still work.
  nameless.init();
  nameless.setUserinfo("Ana");
  nameless.updateText("hold");
  EXPECT_EQ(nameless.txtDisplay()->text(), "HOLD");

  // The constructor has to throw before a half-built panel can be used. The error carries the path
  // of the child and the symbol's class, which is enough to find the faulty drawing.
  try {
    VideoPokerGameInfo broken(loop, (*bare)->create("NoLine"));
    ADD_FAILURE() << "a panel without its line must not build";
  } catch (const platform::assets::AssetError& e) {
    EXPECT_EQ(e.child(), "textHolder/txtDisplay");
    EXPECT_EQ(e.symbol(), "NoLine");
  }
}

}  // namespace
