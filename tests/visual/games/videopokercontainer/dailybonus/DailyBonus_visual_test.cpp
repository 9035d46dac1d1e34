/*
 * Drives the daily bonus window through its three situations, offered, paid and refused, and
 * measures its texts and the bouncing reward as well as saving pictures. SetUp loads a shop with
 * one offer, signs in, and answers the HUD's daily bonus request with a record for day 3, which
 * brings the window to the front of the alert queue. The tests then share two helpers: collect()
 * clicks the day and plays the server's part, and expectTextsFit() walks the window's display
 * tree. The language test replaces the HUD's window with ones it builds itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/dailybonus/VideoPokerNorvelDailyBonus.hpp"
#include "games/videopokercontainer/view/commands/ShowAlertCommand.hpp"
#include "games/videopokercontainer/view/hud/HudAlertLayerController.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "platform/display/TextField.hpp"
#include "platform/render/Renderer.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"
#include "visual/games/videopokercontainer/ContainerShots.hpp"

// The daily bonus window at both reference sizes, saved under visual/container/ for a person to look
// at: offered on day 3 with the daily offer, today's reward won, and a collection the server refused.
// Every text of the window fits its field, in every language the program ships.

namespace {

using games::videopoker::model::serverdata::ShopData;
using games::videopokercontainer::dailybonus::VideoPokerNorvelDailyBonus;
using games::videopokercontainer::view::hud::HudState;
using hudtest::json;
using platform::display::TextField;

/** A day tile as drawn. */
constexpr double TILE_WIDTH = 112, TILE_HEIGHT = 256;

struct Size {
  int width;
  int height;
};

// Keeps the window under test beside the HUD that opened it. The member is also what the helpers
// work on, so a test that builds its own window assigns it here before calling them.
class DailyBonusWindow : public hudtest::HudFixture, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(visualtest::openHeadlessScreen(loop, GetParam().width, GetParam().height, stage, renderer));
    // These tests measure the daily bonus window and not the stage behind it, so the stage's
    // picture may be unreadable.
    loader.answer("assets/machines/stage1.jpg", "not a picture");
    // The shop must hold item 31 before the server's answer arrives, because that answer names 31
    // as the pack of the daily offer and the offer is expected to be visible.
    ASSERT_TRUE(ShopData::parse("<shop><offers><item id=\"31\" type=\"3\" nameId=\"o\"><quantity>1500</quantity>"
                                "<prize_tag>0,99 €</prize_tag><sale>50</sale></item></offers></shop>")
                    .ok());
    signIn(hudtest::userState(12500, 5, 300, 1), json::array({hudtest::stageJson(1, 1)}));
    hud = std::make_shared<HudState>(HudState::Services{*controller, *library, loop, tweener, loader});
    stage->addChild(hud);
    run(1200);
    // Three consecutive days make day 3 the one to collect, which is why the helper and the bounce
    // test ask for day(3).
    const json record{{"idBonus", 3},
                      {"idCiclo", 1},
                      {"numConsecutiveDays", 3},
                      {"dailyBonusItems", json::array({{{"value", 1500}, {"dailyBonusType", "FREE_CREDITS"}}})}};
    answer(
        hudtest::SfsObject().set("_cmd", "getDailyBonus").set("dailyBonus", record.dump()).set("dailyOfferPackId", 31));
    run(1000);
    window = std::dynamic_pointer_cast<VideoPokerNorvelDailyBonus>(hud->alertLayer()->queue().front()->alertView());
    ASSERT_TRUE(window);
  }

  // The renderer and the window are dropped before the HUD, and all of them before the base
  // fixture. In the language test the HUD is already gone by now, and resetting an empty pointer
  // does nothing.
  void TearDown() override {
    renderer.reset();
    window.reset();
    hud.reset();
    HudFixture::TearDown();
  }

  void shoot(const std::string& name) {
    auto frame = renderer->capture();
    visualtest::saveContainerShot(*frame, name, GetParam().width, GetParam().height);
  }

  /** Every visible text of the window stands inside its field: nothing is cut off. */
  void expectTextsFit(const std::string& language) {
    // A std::function is used because the lambda calls itself by name. The path grows by one child
    // name at each level and appears in the failure message, to tell which field is too small.
    std::function<void(const platform::display::DisplayObject&, const std::string&)> walk =
        [&](const platform::display::DisplayObject& object, const std::string& path) {
          // Returning here skips the whole branch, so texts below a hidden parent are not measured
          // even if they are marked visible themselves.
          if (!object.visible()) return;
          if (const auto* field = dynamic_cast<const TextField*>(&object)) {
            if (field->text().empty()) return;
            EXPECT_LE(field->textHeight(), field->height()) << language << " " << path << ": " << field->text();
            // A wrapping field breaks its lines at its own width, so too much text shows up as
            // height; only a field without wrapping can run out at the side.
            if (!field->wordWrap()) {
              EXPECT_LE(field->textWidth(), field->width()) << language << " " << path << ": " << field->text();
            }
          }
          if (const auto* container = dynamic_cast<const platform::display::DisplayObjectContainer*>(&object))
            for (const auto& child : container->children()) walk(*child, path + "/" + child->name());
        };
    walk(*window, "");
  }

  /** Collects today's bonus: paid, or refused by an error answer. */
  void collect(bool paid) {
    // The click comes first because it sends the request that the answer below replies to. The
    // paid state holds 14000 credits, the 12500 of SetUp plus the 1500 of its record; the language
    // test gets the same answer although its record differs.
    click(window->day(3));
    if (paid)
      answer(hudtest::SfsObject()
                 .set("_cmd", "collectDailyBonus")
                 .set("user", json{{"id", 17}, {"userStateData", hudtest::userState(14000, 5)}}.dump()));
    else
      answer(hudtest::SfsObject().set("_cmd", "collectDailyBonus").set("_err", 1));
    // Half a second passes before control returns, so the times in the tests count from there and
    // not from the answer.
    run(500);
  }

  std::unique_ptr<platform::render::Renderer> renderer;
  std::shared_ptr<HudState> hud;
  std::shared_ptr<VideoPokerNorvelDailyBonus> window;
};

TEST_P(DailyBonusWindow, OfferedOnTheThirdDay) {
  shoot("daily_bonus");
  const auto bounds = window->getBounds(nullptr);
  EXPECT_GE(bounds.x, 0);
  EXPECT_GE(bounds.y, 0);
  EXPECT_LE(bounds.x + bounds.width, GetParam().width);
  EXPECT_LE(bounds.y + bounds.height, GetParam().height);
  // Confirms that pack 31 from the answer was found among the shop's offers.
  EXPECT_TRUE(window->offer().visible());
  expectTextsFit("en");
}

TEST_P(DailyBonusWindow, TodaysRewardWon) {
  collect(true);
  run(4800 + 400);  // the reward's bounces and its settling
  shoot("daily_bonus_collected");
  expectTextsFit("en");
}

// Mended: at the top of its bounce (1.6 times its size) the reward's text ran past its tile's sides.
TEST_P(DailyBonusWindow, TheRewardStaysInsideItsTileThroughItsBounces) {
  collect(true);
  // The label is fetched after collecting, and its box is measured in the tile's own coordinates,
  // so the limits of 112 by 256 hold at both screen sizes.
  const auto& tile = window->day(3);
  const auto label = window->rewardLabel();
  ASSERT_TRUE(label);
  double largest = 0;
  // Looks at the label every 50 ms from 0 to 5200, which makes 105 samples, each taken before time
  // moves on.
  for (int ms = 0; ms <= 4800 + 400; ms += 50) {
    const auto box = label->getBounds(&tile);
    largest = std::max(largest, box.width);
    EXPECT_GE(box.x, 0) << "at " << ms << " ms";
    EXPECT_GE(box.y, 0) << "at " << ms << " ms";
    EXPECT_LE(box.right(), TILE_WIDTH) << "at " << ms << " ms";
    EXPECT_LE(box.bottom(), TILE_HEIGHT) << "at " << ms << " ms";
    run(50);
  }
  // Without this the test would also pass if the label never grew. At a scale of 1.6 a label 60
  // wide reaches 96 and fits the tile; 70 is the widest that can, as 70 x 1.6 = 112. Asking for
  // 1.5 leaves room for samples that miss the exact peak.
  EXPECT_GT(largest, label->width() * 1.5) << "the bounce was looked at";
}

TEST_P(DailyBonusWindow, ARefusedCollection) {
  // The picture is taken straight after the helper's half second, as a refusal has no bouncing
  // reward to wait for.
  collect(false);
  shoot("daily_bonus_refused");
  expectTextsFit("en");
}

// The longest texts of the window, won and refused, in each language the program ships.
TEST_P(DailyBonusWindow, TheRewardAndTheRefusalFitInEveryLanguage) {
  // The window and the HUD from SetUp are released and taken off the stage, so that each window
  // built below stands there alone.
  window.reset();
  hud.reset();
  stage->removeChildren();
  auto& strings = framework::language::LangParser::me();
  for (const char* language : {"en", "es", "pt", "fr", "de"}) {
    std::ifstream in(std::filesystem::path(VP_SOURCE_DIR) / "assets/lang" /
                     (std::string("VIDEO_POKER_") + language + ".xml"));
    // The table is read and the language selected before the window is constructed, so its texts
    // are made in that language.
    ASSERT_TRUE(strings.readTable(std::string(std::istreambuf_iterator<char>(in), {})).ok());
    strings.setCurrentLanguage(language);
    for (const bool paid : {true, false}) {
      // A new window for each language and each outcome keeps a collected day from carrying over
      // into the next round: five languages and two outcomes make ten windows at each size.
      window = std::make_shared<VideoPokerNorvelDailyBonus>(
          VideoPokerNorvelDailyBonus::Services{*controller, *library, loop, tweener});
      // No HUD places this window, so it is centred by hand.
      window->setPosition(GetParam().width / 2.0, GetParam().height / 2.0);
      stage->addChild(window);
      games::videopokercontainer::model::VideoPokerBonusDailyData record(
          json{{"idBonus", 3},
               {"numConsecutiveDays", 3},
               {"dailyBonusItems", json::array({{{"value", 30000}, {"dailyBonusType", "FREE_SPINS"}}})}});
      // In SetUp the offer's id travels beside the record in the server's answer; here it is set
      // directly and again names the shop's item 31, so the offer's texts are measured too.
      record.setDailyOfferID(31);
      // The record has to be shown before collect() clicks day 3 and answers for it.
      window->show(record);
      collect(paid);
      run(4800);
      expectTextsFit(std::string(language) + (paid ? " won" : " refused"));
      // Takes the finished window off the stage before the next one is added; the member still
      // holds it until it is reassigned or torn down.
      stage->removeChild(window.get());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ReferenceSizes, DailyBonusWindow, ::testing::Values(Size{960, 640}, Size{1024, 768}),
                         [](const auto& info) {
                           // The name is built from the size, for example 1024x768, and must
                           // differ between the parameters.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
