// The daily bonus window through the HUD's alert queue, on the virtual clock: the day tiles, today's
// reward shown as won only on the server's answer, the close timer, an error answer, a day past the
// fifth, and the daily offer bought through the HUD.

#include "games/videopokercontainer/dailybonus/VideoPokerNorvelDailyBonus.hpp"

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "framework/config/ConfigData.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/view/commands/ShowAlertCommand.hpp"
#include "games/videopokercontainer/view/hud/HudAlertLayerController.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"

namespace hudtest {
namespace {

using games::videopoker::model::serverdata::ShopData;
using games::videopokercontainer::dailybonus::VideoPokerNorvelDailyBonus;
using games::videopokercontainer::view::hud::HudState;
using platform::display::DisplayObject;
using platform::display::MovieClip;
using platform::display::TextField;
using Window = VideoPokerNorvelDailyBonus;

/** The daily-bonus answer's record: its day (id and consecutive days), reward and kind. */
json dailyBonus(int day, int amount = 1000, const std::string& kind = "FREE_CREDITS") {
  return json{{"idBonus", day},
              {"idCiclo", 1},
              {"numConsecutiveDays", day},
              {"dailyBonusItems", json::array({{{"value", amount}, {"dailyBonusType", kind}}})}};
}

/** A catalogue with one credit pack and the daily offer 31 of these credits, sale and price. */
std::string catalogue(int quantity, int sale, const std::string& price) {
  return "<shop><packs><item id=\"1\" type=\"1\" nameId=\"p1\"><quantity>1000</quantity><prize_tag>1,99 €</prize_tag>"
         "<sale/></item></packs><offers><item id=\"31\" type=\"3\" nameId=\"o\"><quantity>" +
         std::to_string(quantity) + "</quantity><prize_tag>" + price + "</prize_tag><sale>" + std::to_string(sale) +
         "</sale></item></offers></shop>";
}

class DailyBonusTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    loader.answer("assets/machines/stage1.jpg", "not a picture");
    signIn(userState(1000, 5), json::array({stageJson(1, 1)}));
  }
  void TearDown() override {
    hud.reset();
    HudFixture::TearDown();
  }

  /** Shows the HUD and answers its daily-bonus request with the record (offer 31). */
  std::shared_ptr<Window> offered(const json& record) {
    hud = std::make_shared<HudState>(HudState::Services{*controller, *library, loop, tweener, loader});
    stage->addChild(hud);
    run(1000);
    answer(SfsObject().set("_cmd", "getDailyBonus").set("dailyBonus", record.dump()).set("dailyOfferPackId", 31));
    run(800);  // the window's slide
    return window();
  }
  std::shared_ptr<Window> window() const {
    const auto& queue = hud->alertLayer()->queue();
    return queue.empty() ? nullptr : std::dynamic_pointer_cast<Window>(queue.front()->alertView());
  }

  static std::shared_ptr<DisplayObject> part(const Window& w, int day, const char* path) {
    return w.day(day).getChildByPath(path);
  }
  static std::string caption(const Window& w, int day) {
    return std::dynamic_pointer_cast<TextField>(part(w, day, Window::TXT_LABEL))->text();
  }
  static std::string reward(const Window& w) { return w.rewardLabel() ? w.rewardLabel()->text() : "<none>"; }
  int credits() const { return VideoPokerNorvelDataModel::me().userData()->userState().fichas(); }

  /** The server's paying answer: the user's new balance. */
  void pay(int fichas) {
    answer(SfsObject()
               .set("_cmd", "collectDailyBonus")
               .set("user", json{{"id", 17}, {"userStateData", userState(fichas, 5)}}.dump()));
  }

  std::shared_ptr<HudState> hud;
};

TEST_F(DailyBonusTest, TheTilesShowTheDaysCollectedTodayAndToCome) {
  struct Case {
    int currentDay;
    int today;
  };
  // A day past the fifth is shown on the fifth tile, so there is always a tile to collect and close with.
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{5, 5}, Case{7, 5}}) {
    auto w = std::make_shared<Window>(Window::Services{*controller, *library, loop, tweener});
    games::videopokercontainer::model::VideoPokerBonusDailyData record(dailyBonus(c.currentDay));
    w->show(record);
    EXPECT_EQ(w->today(), c.today) << c.currentDay;
    for (int day = 1; day <= Window::DAYS; ++day) {
      const int frame = day < c.today    ? Window::DAY_COLLECTED
                        : day == c.today ? Window::DAY_TODAY
                                         : Window::DAY_TO_COME;
      EXPECT_EQ(w->day(day).currentFrame(), frame) << "day " << day << " of " << c.currentDay;
      EXPECT_FALSE(part(*w, day, Window::MC_TYPE)->visible()) << day;
      EXPECT_EQ(part(*w, day, Window::ITEM_GIFT)->visible(), day >= c.today) << day;
      EXPECT_EQ(caption(*w, day), "Day " + std::to_string(day));
    }
    EXPECT_EQ(std::dynamic_pointer_cast<TextField>(part(*w, c.today, Window::TXT_LABEL))->textColor(), 0x000000u);
    EXPECT_TRUE(w->day(c.today).buttonMode());
    EXPECT_EQ(reward(*w), "") << "nothing is shown as won before collecting";
  }
}

// The reward shows once both the gift's 0.5 s exit has played and the server has paid, whichever
// comes last; it bounces four times (4.8 s), then the window closes 5 s later by itself.
TEST_F(DailyBonusTest, TheRewardShowsOnTheServersAnswerAndTheWindowThenClosesByItself) {
  struct Case {
    std::string kind;
    std::int64_t answerAfterMs;
    std::string shown;
    int kindFrame;
  };
  const std::vector<Case> cases{
      {"FREE_CREDITS", 100, "You won 1000 credits!", Window::TYPE_COINS_FRAME},
      {"FREE_SPINS", 900, "You won 1000 free spins!", Window::TYPE_SPINS_FRAME},
      {"MYSTERY", 300, "", 1},  // another kind leaves the label and the icon as drawn
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto w = offered(dailyBonus(2, 1000, c.kind));
    ASSERT_TRUE(w);
    server->requests.clear();
    click(w->day(2));
    const auto sent = requestsOf("collectDailyBonus");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params, std::vector<std::string>{"2"});
    click(w->day(2));
    EXPECT_EQ(requestsOf("collectDailyBonus").size(), 1u) << "the tile reacts once";

    run(c.answerAfterMs);
    EXPECT_EQ(reward(*w), "") << "not won before the server says so";
    pay(2000);
    run(std::max<std::int64_t>(0, 500 - c.answerAfterMs));
    EXPECT_EQ(w->step(), Window::Step::Collected);
    EXPECT_EQ(reward(*w), c.shown);
    EXPECT_FALSE(part(*w, 2, Window::ITEM_GIFT)->visible());
    EXPECT_TRUE(part(*w, 2, Window::MC_TYPE)->visible());
    EXPECT_EQ(std::dynamic_pointer_cast<MovieClip>(part(*w, 2, Window::MC_TYPE))->currentFrame(), c.kindFrame);
    EXPECT_EQ(caption(*w, 2), "Close");
    EXPECT_EQ(hud->topBar()->credits().target(), 2000) << "the top bar counts to the paid balance";

    run(4800 + 4900);
    EXPECT_EQ(window(), w) << "still open just before the timer ends";
    run(200);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(w->step(), Window::Step::Closed);
    stage->removeChild(hud.get());
  }
}

// A refused collection (an error answer) or one that could not be sent (no connection) credits nothing
// on screen: the tile says so, closes the window at a click, and the timer closes it otherwise.
TEST_F(DailyBonusTest, AnUnpaidCollectionShowsAnErrorAndTheTileStillCloses) {
  for (const bool connected : {true, false}) {
    SCOPED_TRACE(connected ? "error answer" : "not connected");
    auto w = offered(dailyBonus(1));
    ASSERT_TRUE(w);
    if (!connected) {
      fake->hangUp();
      run();
    }
    click(w->day(1));
    if (connected)
      answer(SfsObject().set("_cmd", "collectDailyBonus").set("_err", 1).set("_errDescription", "collected already"));
    run(500);
    EXPECT_EQ(w->step(), Window::Step::Failed);
    EXPECT_EQ(reward(*w), framework::language::LangParser::me().getString("IDS_DAILY_BONUS_ERROR"));
    EXPECT_FALSE(part(*w, 1, Window::MC_TYPE)->visible());
    EXPECT_EQ(caption(*w, 1), "Close");
    EXPECT_EQ(credits(), 1000);
    EXPECT_EQ(hud->topBar()->credits().target(), 1000);
    if (connected) {
      click(w->day(1));
      EXPECT_EQ(window(), nullptr) << "the tile closes the window";
    } else {
      run(Window::CLOSE_DELAY_MS);
      EXPECT_EQ(window(), nullptr) << "the timer closes the window";
    }
    stage->removeChild(hud.get());
  }
}

// Mended: a server that stays connected but never answers the collection no longer leaves the window
// waiting for ever: after the answer's wait it shows the same error as a refusal and can be closed; a
// payment that still comes later reaches the top bar, and the window stays as it is.
TEST_F(DailyBonusTest, ACollectionLeftUnansweredEndsInTheErrorAfterItsWait) {
  auto w = offered(dailyBonus(1));
  ASSERT_TRUE(w);
  click(w->day(1));
  run(Window::ANSWER_WAIT_MS - 1);
  EXPECT_EQ(w->step(), Window::Step::Collecting) << "still waiting";
  EXPECT_EQ(reward(*w), "");
  run(1);
  EXPECT_EQ(w->step(), Window::Step::Failed);
  EXPECT_EQ(reward(*w), framework::language::LangParser::me().getString("IDS_DAILY_BONUS_ERROR"));
  EXPECT_EQ(caption(*w, 1), "Close");
  EXPECT_EQ(credits(), 1000);

  pay(2000);
  EXPECT_EQ(w->step(), Window::Step::Failed) << "a late answer changes the window no more";
  EXPECT_EQ(hud->topBar()->credits().target(), 2000) << "but the top bar counts to the paid balance";
  click(w->day(1));
  EXPECT_EQ(window(), nullptr) << "the tile closes the window";
  run(Window::CLOSE_DELAY_MS);
}

TEST_F(DailyBonusTest, AClickDuringTheBouncesClosesAtOnceAndStartsNoTimer) {
  auto w = offered(dailyBonus(1));
  ASSERT_TRUE(w);
  int closes = 0;
  w->sigClose().add([&closes](auto&) { ++closes; });
  click(w->day(1));
  pay(1500);
  run(500 + 1200);
  click(w->day(1));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(window(), nullptr);
  run(20000);
  EXPECT_EQ(closes, 1) << "no timer started after the close";
}

// The offer is read from the catalogue (the one refresh after showing fills it again); a click selects
// it and asks the HUD to buy it, and the window stays open for another.
TEST_F(DailyBonusTest, TheDailyOfferIsFilledFromTheCatalogueAndBoughtThroughTheHud) {
  auto w = offered(dailyBonus(1));
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->offer().visible()) << "no catalogue yet";
  click(w->offer());
  EXPECT_TRUE(controller->bought.empty());

  ASSERT_TRUE(ShopData::parse(catalogue(5000, 20, "4,99 €")).ok());
  ShopData::refresh.dispatch();
  ASSERT_TRUE(w->offer().visible());
  const auto text = [&w](const char* path) {
    return std::dynamic_pointer_cast<TextField>(
               std::dynamic_pointer_cast<platform::display::Sprite>(w->view())->getChildByPath(path))
        ->text();
  };
  EXPECT_EQ(text(Window::OFFER_AMMOUNT), "5000");
  EXPECT_EQ(text(Window::OFFER_EXTRA), "+ 1000");
  EXPECT_EQ(text(Window::OFFER_DISCOUNT), "20%");
  EXPECT_EQ(text(Window::OFFER_FREE), "FREE");
  EXPECT_EQ(text(Window::OFFER_PRICE), "4,99 €");

  ASSERT_TRUE(ShopData::parse(catalogue(150, 15, "0,99 €")).ok());
  ShopData::refresh.dispatch();
  EXPECT_EQ(text(Window::OFFER_AMMOUNT), "5000") << "only the first refresh fills the labels again";
  EXPECT_EQ(Window::extraCredits(150, 15), "22.5") << "fractions are kept";

  click(w->offer());
  click(w->offer());
  EXPECT_EQ(controller->bought, (std::vector<int>{31, 31}));
  EXPECT_EQ(ShopData::itemId, 31);
  ASSERT_TRUE(ShopData::itemData);
  EXPECT_EQ(ShopData::itemData->document_element().attribute("id").as_int(), 31);
  EXPECT_EQ(window(), w) << "buying leaves the window open";
}

// Mended: on the web (and the desktop) no store rebuilds the catalogue, so no refresh followed it and an
// offer whose catalogue arrived after the window opened never showed. Where a store will rebuild it, the
// offer waits for the store's refresh.
TEST_F(DailyBonusTest, TheCatalogueArrivingAfterTheWindowFillsTheOfferWhereNoStoreRebuildsIt) {
  const std::pair<const char*, bool> platforms[] = {{"web", true}, {"desktop", true}, {"android", false}};
  for (const auto& [platform, filled] : platforms) {
    SCOPED_TRACE(platform);
    framework::config::ConfigData::me().setValue("platform", platform);
    ShopData::result.reset();
    auto w = offered(dailyBonus(1));
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->offer().visible());
    answer(SfsObject().set("_cmd", "getInAppPurchasePacks").set("_shopPacks", catalogue(5000, 20, "4,99 €")));
    EXPECT_EQ(w->offer().visible(), filled);
    stage->removeChild(hud.get());
    hud.reset();
  }
}

}  // namespace
}  // namespace hudtest
