#include <gtest/gtest.h>

#include <filesystem>

#include "framework/language/LangParser.hpp"
#include "games/videopoker/view/anims/FirstHandAnim.hpp"
#include "games/videopoker/view/info/VideoPokerGameInfo.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/render/Renderer.hpp"
#include "unit/games/videopoker/view_cards/CardTable.hpp"

namespace {

using games::videopoker::view::anims::FirstHandAnim;
using games::videopoker::view::cards::VideoPokerCard;
using games::videopoker::view::info::VideoPokerGameInfo;
using namespace platform::display;

int blue(std::uint32_t argb) { return int(argb & 255); }
int red(std::uint32_t argb) { return int((argb >> 16) & 255); }

/** The cards on a machine table at one of the reference sizes, drawn headless. */
struct CardsTable : cardtable::CardTable, ::testing::WithParamInterface<std::pair<int, int>> {
  std::shared_ptr<Stage> table;
  std::unique_ptr<platform::render::Renderer> renderer;
  std::shared_ptr<DisplayObjectContainer> infoUI;
  std::unique_ptr<VideoPokerGameInfo> info;

  void SetUp() override {
    CardTable::SetUp();
    ASSERT_TRUE(framework::language::LangParser::me().readTable(cardtable::appFile("lang/VIDEO_POKER_en.xml")));
    const auto [w, h] = GetParam();
    table = std::make_shared<Stage>(loop, w, h);
    auto background = BitmapData::load((std::filesystem::path(VP_APP_DIR) / "assets/machines/stage1.jpg").string());
    ASSERT_TRUE(background) << background.error().message;
    auto picture = table->addChild(std::make_shared<Bitmap>(*background, true));
    picture->setScale(std::max(w / 1024.0, h / 768.0));

    infoUI = library->create("VideoPokerInfoUI");
    infoUI->setPosition((w - 640) / 2.0, h - 170);
    table->addChild(infoUI);
    info = std::make_unique<VideoPokerGameInfo>(loop, infoUI);

    // The five slots span 17 .. 940 in the container: centre them.
    container->setPosition((w - 923) / 2.0 - 17, h / 2.0 - 40);
    table->addChild(container);
    auto r = platform::render::Renderer::create(*table, {.headless = true});
    ASSERT_TRUE(r) << r.error().message;
    renderer = std::move(*r);
  }
  void clickOn(const VideoPokerCard& c) {
    const auto at = c.localToGlobal({0, 0});
    table->pointerDown(at.x, at.y);
    table->pointerUp(at.x, at.y);
  }
  std::shared_ptr<BitmapData> frame(const std::string& name) {
    auto f = renderer->capture();
    const auto dir = std::filesystem::path(VP_BINARY_DIR) / "visual" / "games" / "videopoker" / "cards";
    std::filesystem::create_directories(dir);
    const auto [w, h] = GetParam();
    EXPECT_TRUE(f->savePng((dir / (name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string()));
    return f;
  }
  Point onScreen(const VideoPokerCard& c, double dx, double dy) const { return c.localToGlobal({dx, dy}); }
};

TEST_P(CardsTable, FiveDealtCardsWithTwoHeld) {
  ASSERT_TRUE(games::videopoker::model::serverdata::TableData::parse("<tabla wildcard=\"2\"/>"));
  auto cards = hand({0, 14, 26, 11, 51});  // ace, a wild two, ace, queen, king
  for (auto& c : cards) c->injectHoldIco(library->create("HoldIco"));
  FirstHandAnim deal(tweener, container, cards);
  deal.execute();
  clock.advance(2100);
  clickOn(*cards[1]);
  clickOn(*cards[3]);
  info->setUserinfo("Ana");
  info->updateText("hold");
  clock.advance(100);
  auto shot = frame("five_cards_two_held");

  // A held card's face is tinted warm (no blue left in its white); a free card stays white.
  const auto heldWhite = onScreen(*cards[1], -60, 0);
  const auto freeWhite = onScreen(*cards[0], -60, 0);
  EXPECT_LT(blue(shot->getPixel32(int(heldWhite.x), int(heldWhite.y))), 40);
  EXPECT_GT(blue(shot->getPixel32(int(freeWhite.x), int(freeWhite.y))), 200);
  // The hold badge sits low on the held cards only.
  const auto badge = onScreen(*cards[3], -16, 128);
  const auto noBadge = onScreen(*cards[2], -16, 112);
  EXPECT_GT(red(shot->getPixel32(int(badge.x), int(badge.y))), 150);
  EXPECT_LT(blue(shot->getPixel32(int(badge.x), int(badge.y))), 80);
  EXPECT_GT(blue(shot->getPixel32(int(noBadge.x), int(noBadge.y))), 200);
}

TEST_P(CardsTable, WinningCardsLightUp) {
  auto cards = hand({0, 13, 26, 10, 51});  // three aces
  FirstHandAnim deal(tweener, container, cards);
  deal.execute();
  clock.advance(2100);
  for (int i : {0, 1, 2}) cards[i]->highlight();
  info->updateInstant(15);
  clock.advance(400);
  auto shot = frame("three_aces_lit");

  // The halo lies just outside a lit card's edge; an unlit card has the table's green there.
  const auto lit = onScreen(*cards[1], 0, -126);
  const auto unlit = onScreen(*cards[3], 0, -126);
  EXPECT_GT(red(shot->getPixel32(int(lit.x), int(lit.y))), 150);
  EXPECT_LT(red(shot->getPixel32(int(unlit.x), int(unlit.y))), 100);
}

TEST_P(CardsTable, AFlipSeenEdgeOnUnderPerspective) {
  auto c = card(0);
  c->setPosition(478, 10);
  c->flip();
  clock.advance(280);  // the back nearly edge-on
  auto shot = frame("flip_midway");

  // Count the card's light pixels along its middle row: the turned card is much narrower than 170 px.
  const auto centre = onScreen(*c, 0, 0);
  int lit = 0;
  for (int x = int(centre.x) - 100; x <= int(centre.x) + 100; ++x) {
    const auto px = shot->getPixel32(x, int(centre.y) - 60);
    lit += red(px) > 120 && blue(px) < 120;  // the back's dark red and gold
  }
  EXPECT_LT(lit, 100) << "seen almost edge-on";
  EXPECT_GT(c->reverse()->rotationY(), 45);
}

INSTANTIATE_TEST_SUITE_P(ReferenceSizes, CardsTable,
                         ::testing::Values(std::make_pair(1024, 768), std::make_pair(960, 640)), [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
