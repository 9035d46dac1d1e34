// The HUD's alert windows through the alert queue: server notifications with their pictures, the
// invitation to link the account, the new-casino, new-zone and end-of-game windows, the stage
// achievements and the stage-unlock progress bar.

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/controller/achievements/VideoPokerAchievementUnlockController.hpp"
#include "games/videopokercontainer/view/commands/ShowAlertCommand.hpp"
#include "games/videopokercontainer/view/hud/HudAlertLayerController.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/windows/HudFacebookLinkController.hpp"
#include "games/videopokercontainer/view/windows/HudMachineAlertAchievementsController.hpp"
#include "games/videopokercontainer/view/windows/HudMachineAlertCasinoController.hpp"
#include "games/videopokercontainer/view/windows/HudMachineAlertZoneController.hpp"
#include "games/videopokercontainer/view/windows/HudServerNotification.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"

namespace hudtest {
namespace {

using games::videopokercontainer::controller::achievements::VideoPokerAchievementUnlockController;
using games::videopokercontainer::model::VideoPokerStage;
using games::videopokercontainer::view::commands::ShowAlertCommand;
using games::videopokercontainer::view::hud::HudState;
using games::videopokercontainer::view::windows::HudFacebookLinkController;
using games::videopokercontainer::view::windows::HudMachineAlertAchievementsController;
using games::videopokercontainer::view::windows::HudMachineAlertCasinoController;
using games::videopokercontainer::view::windows::HudMachineAlertZoneController;
using games::videopokercontainer::view::windows::HudServerNotification;
using games::videopokercontainer::view::windows::NewCasinoWindow;
using ShopData = games::videopoker::model::serverdata::ShopData;
using StagePtr = std::shared_ptr<VideoPokerStage>;

// Opens the file in binary mode, so that picture bytes arrive with no newline translation. A file
// that cannot be opened gives an empty string, because the iterator is then at its end from the
// start.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/** A stage of zone `zone` with its challenge: type, targets (and prizes for type 2), unlock item and stars. */
StagePtr stageWith(int id, int zone, int tipoReto, const std::string& retoConfig, int unlockItem, int stars) {
  // Starts from the shared stage record and overwrites just the challenge fields. This has to come
  // before fill(), which reads the finished record; the stars are not part of that record and go
  // in as a separate argument.
  auto item = containerproxytest::stageItem(id, zone);
  item["stage"]["tipoReto"] = tipoReto;
  item["stage"]["retoConfig"] = retoConfig;
  item["stage"]["idPack2UnlockNextStage"] = unlockItem;
  auto stage = std::make_shared<VideoPokerStage>();
  stage->fill(item["stage"], stars);
  return stage;
}

// One target per star. The stars already earned pick the target being played: with 0 stars it is
// 10, with 1 star it is 25.
const char* kTargets = "<reto><objetivo>10</objetivo><objetivo>25</objetivo><objetivo>50</objetivo></reto>";

// Adds to the HUD fixture a signed-in HUD, access to the alert at the front of its queue, and a
// record of what the HUD asks of the page.
class AlertWindowsTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    // The text is not image data, so a request for stage 1's picture is answered but yields no
    // usable picture.
    loader.answer("assets/machines/stage1.jpg", "not a picture");
  }

  /** Signs in with these unlocked stages (id, zone, level needed) at the player's level, and shows the HUD. */
  std::shared_ptr<HudState> showHud(const std::vector<std::tuple<int, int, int>>& stages = {{1, 1, 1}, {2, 1, 1}},
                                    int level = 5) {
    // The steps below are in a fixed order: the unlocked stages and the level go in with the
    // sign-in, the HUD is built on that state and put on the stage, and the start-up traffic is
    // cleared away last.
    json unlocked = json::array();
    for (const auto& [id, zone, needed] : stages) {
      auto item = containerproxytest::stageItem(id, zone);
      item["stage"]["nivelDesbloqueo"]["nivel"] = needed;
      unlocked.push_back(item);
    }
    signIn(userState(1000, level, 0, 1), unlocked);
    HudState::Services services{*controller, *library, loop, tweener, loader};
    services.pageCall = [this](const std::string& function, const std::vector<std::string>& args) {
      // Keeps the function name and the last argument alone, joined by a colon, so a tracking call
      // ending in "Compartir" is recorded as "gaTrackEvent:Compartir". A call without arguments
      // leaves the bare name; args.back() on an empty list would be undefined.
      pageCalls.push_back(function + (args.empty() ? "" : ":" + args.back()));
    };
    auto hud = std::make_shared<HudState>(services);
    stage->addChild(hud);
    run(1000);
    // The daily bonus request is answered with "null", so that no bonus is there to add to the
    // alerts a test counts.
    answer(SfsObject().set("_cmd", "getDailyBonus").set("dailyBonus", "null"));
    // Forgets the requests made while signing in and starting up. Tests that expect no request, or
    // exactly one, count from here.
    server->requests.clear();
    return hud;
  }

  // The front of the queue is the alert on screen and the others wait behind it. An empty queue
  // gives null, so a caller asserts the result before reading it unless the queue is known to hold
  // something.
  std::shared_ptr<ShowAlertCommand> shown(HudState& hud) {
    const auto& queue = hud.alertLayer()->queue();
    return queue.empty() ? nullptr : queue.front();
  }
  // Null means either that no alert is shown or that the shown one has another window type, so
  // asserting the result checks both at once.
  template <typename Window>
  std::shared_ptr<Window> shownWindow(HudState& hud) {
    auto command = shown(hud);
    return command ? std::dynamic_pointer_cast<Window>(command->alertView()) : nullptr;
  }

  // Grows in call order for the whole test and is not emptied between steps. A test therefore
  // compares the full list or looks at the last entry.
  std::vector<std::string> pageCalls;
};

TEST_F(AlertWindowsTest, ANotificationsPictureAddressTakesTheLanguageForEveryPlaceholder) {
  framework::language::LangParser::me().setCurrentLanguage("pt");
  // The first address has two placeholders and both must change; the second has none and must come
  // back as it went in.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"http://host/$1/offer_$1.png", "http://host/pt/offer_pt.png"},
      {"http://host/offer.png", "http://host/offer.png"},
  };
  for (const auto& [url, expected] : cases)
    EXPECT_EQ(HudServerNotification::pictureUrl(json{{"imageURL", url}, {"type", "shop"}}), expected);
}

// A click reports the notification while it is still on screen, then closes it: "shop" asks the top
// bar for the shop (not loaded here, so it says so), "rank" raises the ranking window, any other type
// only closes.
TEST_F(AlertWindowsTest, AClickedNotificationActsByItsTypeBeforeItCloses) {
  // A shipped picture is used because loaded() must become true, which needs bytes that really
  // decode. It is answered under the "_en" address while the notification carries "$1", so the
  // load succeeds only after the language has been put in.
  const std::string picture = fileBytes(std::filesystem::path(VP_APP_DIR) / "assets/alerts/notifications/shop_en.png");
  loader.answer("http://web/shop_en.png", picture);
  auto hud = showHud();
  struct Case {
    const char* type;
    std::vector<std::string> raisedWhileShown;
  };
  // The three cases share one HUD. Each pass ends by closing whatever is still queued; otherwise
  // the next notification would wait behind it and shownWindow() would look at the wrong alert.
  for (const Case& c : {Case{"shop", {"error"}}, Case{"rank", {"ranking-window"}}, Case{"news", {}}}) {
    hud->notify("server-notification", std::any(json{{"imageURL", "http://web/shop_$1.png"}, {"type", c.type}}));
    // Taken after the notification's own entry has been added, so that the entries from this index
    // on are those raised by the click.
    const auto before = hud->alerts().size();
    auto window = shownWindow<HudServerNotification>(*hud);
    ASSERT_TRUE(window) << c.type;
    EXPECT_FALSE(window->loaded());
    loader.finishAll();
    run(800);
    ASSERT_TRUE(window->loaded());
    std::vector<std::string> raised;
    // The list is copied at the moment the window signals its close. An alert raised after that
    // would be missing from it, which is how the test proves that the action comes before the
    // closing.
    window->sigClose().addOnce([&](auto&) {
      for (auto i = before; i < hud->alerts().size(); ++i) raised.push_back(hud->alerts()[i].first);
    });
    click(*window);
    EXPECT_EQ(raised, c.raisedWhileShown) << c.type;
    // The alert raised by the click may now be at the front, so the queue need not be empty; it is
    // enough that the notification has left it.
    const auto& queue = hud->alertLayer()->queue();
    EXPECT_TRUE(queue.empty() || queue.front()->alertType() != "server-notification") << c.type;
    while (!hud->alertLayer()->queue().empty()) hud->alertLayer()->queue().front()->closeWindow();
  }
}

// Mended: a notification whose picture fails or never arrives closes, and the next alert shows.
TEST_F(AlertWindowsTest, ANotificationWhosePictureNeverLoadsDoesNotHoldTheQueue) {
  loader.answer("http://web/broken.png", "not a picture");
  auto hud = showHud();
  // No answer is registered for this address, so this notification stays at the front until its
  // time runs out. The broken one waits behind it.
  hud->notify("server-notification", std::any(json{{"imageURL", "http://web/never.png"}, {"type", "shop"}}));
  hud->notify("server-notification", std::any(json{{"imageURL", "http://web/broken.png"}, {"type", "shop"}}));
  // Marks the end of the queue: it reaches the front when both notifications before it have gone.
  hud->notify("generic", std::any(std::string("after")));
  // Stops one millisecond before the limit, when the first notification must still be there. The
  // next step of 1 lands exactly on the limit.
  run(HudServerNotification::LOAD_TIMEOUT_MS - 1);
  EXPECT_EQ(shown(*hud)->alertType(), "server-notification");
  run(1);
  // The second notification has the same type as the first, so the expected type does not change
  // across the limit.
  EXPECT_EQ(shown(*hud)->alertType(), "server-notification");
  loader.finishAll();  // the broken picture's answer, and the one that never comes fails too
  run();
  ASSERT_TRUE(shown(*hud));
  EXPECT_EQ(shown(*hud)->alertType(), "generic");
}

// A notification pushed by the server appears once: live, and not again on the next HUD.
TEST_F(AlertWindowsTest, APushedNotificationAppearsOnceAcrossLogins) {
  auto hud = showHud();
  const json notification{{"imageURL", "http://web/shop_$1.png"}, {"type", "shop"}};
  // The notification travels as JSON text inside the message, hence dump() and not a nested
  // object.
  answer(SfsObject().set("_cmd", "asyncNotification").set("_data", notification.dump()));
  ASSERT_TRUE(shown(*hud));
  EXPECT_EQ(shown(*hud)->alertType(), "server-notification");
  // The HUD goes away while the notification is still in its queue and nobody has clicked it.
  // Having been shown must be enough for it not to come back.
  hud->close();
  stage->removeChild(hud.get());
  // Built directly on the same controller, without another sign-in, so a notification still held
  // there for the next HUD would turn up in this queue.
  auto next = std::make_shared<HudState>(HudState::Services{*controller, *library, loop, tweener, loader});
  stage->addChild(next);
  run(1000);
  EXPECT_TRUE(next->alertLayer()->queue().empty());
}

TEST_F(AlertWindowsTest, TheLinkInvitationLogsInOnlyFromItsConnectButton) {
  auto hud = showHud();
  int logins = 0;
  // The type is spelled out because std::any keeps the exact type it is given. A bare lambda would
  // be stored as its own closure type, and a cast to std::function<void()> would then fail.
  const std::function<void()> login = [&] { ++logins; };
  hud->notify("link-with-fb", std::any(login));
  auto window = shownWindow<HudFacebookLinkController>(*hud);
  ASSERT_TRUE(window);
  click(window->btnClose());
  // Closing must leave the callback alone. The counter runs on through the second invitation, so
  // the final value of 1 belongs to the connect button.
  EXPECT_EQ(logins, 0);
  EXPECT_TRUE(hud->alertLayer()->queue().empty());
  hud->notify("link-with-fb", std::any(login));
  run(800);
  click(shownWindow<HudFacebookLinkController>(*hud)->btnContinuar());
  EXPECT_EQ(logins, 1);
  EXPECT_TRUE(hud->alertLayer()->queue().empty());
}

// The window shows the last stage the player may play, and calls it a new zone only when that same
// stage opened its zone (mended: the test no longer looks at a newer stage the player cannot play yet).
TEST_F(AlertWindowsTest, AnUnlockedMachineShowsTheLastPlayableStageAsANewCasinoOrZone) {
  struct Case {
    std::vector<std::tuple<int, int, int>> stages;  // id, zone, level needed; the player has level 5
    int shownStage;
    bool zone;
    int flagFrame;
  };
  // The player has level 5. In the first row stage 3 joins a zone that already has stages, so it
  // is a new casino. In the second, stage 4 needs level 4 and is the first of zone 2, so it is a
  // new zone. In the third, stage 4 needs level 7 and is passed over, which leaves stage 3 in zone
  // 1.
  const std::vector<Case> cases{
      {{{1, 1, 1}, {2, 1, 1}, {3, 1, 3}}, 3, false, 3},
      {{{1, 1, 1}, {2, 1, 1}, {3, 1, 3}, {4, 2, 4}}, 4, true, 5},
      {{{1, 1, 1}, {2, 1, 1}, {3, 1, 3}, {4, 2, 7}}, 3, false, 3},
  };
  for (const auto& c : cases) {
    auto hud = showHud(c.stages);
    hud->notify("unlocked-machine", std::any());
    auto command = shown(*hud);
    ASSERT_TRUE(command);
    // A zone window passes this cast as well, so the check for HudMachineAlertZoneController below
    // is what tells the two kinds apart.
    auto window = std::dynamic_pointer_cast<NewCasinoWindow>(command->alertView());
    ASSERT_TRUE(window);
    EXPECT_EQ(std::dynamic_pointer_cast<HudMachineAlertZoneController>(window) != nullptr, c.zone) << c.shownStage;
    EXPECT_EQ(window->stage()->id(), c.shownStage);
    // The alert was raised with an empty std::any, so the stage found here was chosen and filled
    // in on the HUD's side. The cast throws if the data holds any other type.
    EXPECT_EQ(std::any_cast<StagePtr>(command->alertData())->id(), c.shownStage);
    EXPECT_EQ(window->flags().currentFrame(), c.flagFrame);
    // Each case signs in again with other stages, so the HUD is closed and taken off the stage,
    // the connection dropped and the loop run before the next one starts.
    hud->close();
    stage->removeChild(hud.get());
    proxy->disconnect();
    run();
  }
}

// A new casino's go asks for the lobby and drops the alerts waiting behind it; a new zone's keeps them.
TEST_F(AlertWindowsTest, GoFromANewCasinoEmptiesTheQueueAndFromANewZoneDoesNot) {
  auto hud = showHud({{1, 1, 1}, {2, 1, 1}});
  hud->notify("unlocked-machine", std::any());
  // Waits behind the casino window. Whether it survives the click on go is what separates the two
  // halves of this test.
  hud->notify("generic", std::any(std::string("waiting")));
  auto casino = shownWindow<HudMachineAlertCasinoController>(*hud);
  ASSERT_TRUE(casino);
  click(casino->btnNextCasino());
  // Exactly one request for the unlocked stages: the trip to the lobby starts once for one click.
  EXPECT_EQ(requestsOf("getUnlockedStagesByUser").size(), 1u);
  EXPECT_TRUE(hud->alertLayer()->queue().empty());
  EXPECT_FALSE(hud->alertLayer()->running());
  EXPECT_EQ(pageCalls, (std::vector<std::string>{"gaTrackEvent:Acceso directo"}));

  // Puts a stage of zone 2 straight into the shared model instead of signing in again, so the same
  // HUD can go on to show a new zone. The needed level is lowered to 1 to make that stage
  // playable.
  json unlocked = json::array({stageJson(1, 1), stageJson(2, 1), containerproxytest::stageItem(4, 2)});
  unlocked[2]["stage"]["nivelDesbloqueo"]["nivel"] = 1;
  VideoPokerNorvelDataModel::me().setStageData(
      std::make_shared<games::videopokercontainer::model::VideoPokerStageList>(unlocked));
  hud->notify("unlocked-machine", std::any());
  hud->notify("generic", std::any(std::string("waiting")));
  auto zone = shownWindow<HudMachineAlertZoneController>(*hud);
  ASSERT_TRUE(zone);
  click(zone->btnNextCasino());
  // The zone window has gone and the waiting alert has moved up to the front, where after the
  // casino's go nothing was left.
  ASSERT_EQ(hud->alertLayer()->queue().size(), 1u);
  EXPECT_EQ(hud->alertLayer()->queue().front()->alertType(), "generic");
}

TEST_F(AlertWindowsTest, TheEndOfTheGameOffersShareAndCloseOnlyAndItsShareOnlyCloses) {
  auto hud = showHud();
  // The end of the game uses the same window class as a new casino, but with the go button hidden
  // and a third caption shown.
  hud->notify("game-end", std::any());
  auto window = shownWindow<HudMachineAlertCasinoController>(*hud);
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->btnNextCasino().visible());
  EXPECT_TRUE(window->txtCaption3().visible());
  EXPECT_FALSE(window->txtCaption3().text().empty());
  click(window->btnFacebook());
  EXPECT_TRUE(hud->alertLayer()->queue().empty());
  // Sharing leaves no trace on the server side; the tracking call to the page is the one thing
  // recorded. This relies on showHud() having cleared the start-up requests.
  EXPECT_TRUE(server->requests.empty());
  EXPECT_EQ(pageCalls, (std::vector<std::string>{"gaTrackEvent:Compartir"}));
}

// The caption's template is filled once per placeholder, in the order $2, $4, $1, $3.
TEST_F(AlertWindowsTest, TheAchievementCaptionFillsEachPlaceholderOnce) {
  auto& strings = framework::language::LangParser::me();
  // A small table with known words makes the expected captions exact. The template holds $1 twice
  // on purpose: the first is filled and the second must stay in the result as "$1".
  ASSERT_TRUE(strings
                  .readTable(R"(<xliff version="1.0"><file><body>
      <trans-unit id="1" resname="IDS_LOGRO_LITERAL"><source>[$2|$4|$1|$3|$1]</source></trans-unit>
      <trans-unit id="2" resname="IDS_LOGRO_TIPO_1"><source>hands</source></trans-unit>
      <trans-unit id="3" resname="IDS_LOGRO_TIPO_2"><source>wins</source></trans-unit>
      <trans-unit id="4" resname="IDS_LOGRO_TIPO_2_MOD_7"><source>FH</source></trans-unit>
      <trans-unit id="5" resname="IDS_DESBLOQUEA_CASINO"><source>Unlock</source></trans-unit>
      </body></file></xliff>)")
                  .ok());
  // For type 2 the modifier selects the prize's name: 7 leads to IDS_LOGRO_TIPO_2_MOD_7, which is
  // "FH" here. With 0 stars the first target is used, so modifier 6 is not looked up.
  const char* prizes = R"(<reto><objetivo modificador="7">3</objetivo><objetivo modificador="6">4</objetivo></reto>)";
  struct Case {
    StagePtr stage;
    int stars;
    std::string caption;
  };
  // In the first row $2 becomes "hands", $4 is empty because type 1 has no prize, $1 is the target
  // 10 and $3 is " Unlock!". Without an unlock item, or once a star is earned, $3 shrinks to "!".
  // One star also moves the target on to 25.
  const std::vector<Case> cases{
      {stageWith(1, 1, 1, kTargets, 101, 0), 0, "[hands||10| Unlock!|$1]"},
      {stageWith(1, 1, 1, kTargets, -1, 0), 0, "[hands||10|!|$1]"},
      {stageWith(1, 1, 1, kTargets, 101, 1), 1, "[hands||25|!|$1]"},
      {stageWith(3, 1, 2, prizes, 103, 0), 0, "[wins|FH|3| Unlock!|$1]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HudMachineAlertAchievementsController::fillWithData(*c.stage, c.stars), c.caption) << c.caption;
}

// The shipped tables read as one sentence for every kind of challenge, with and without the unlock
// offer: one colon (the type's own colon after the template's read "Next star: hands to win: 10"),
// no doubled blank, every "¡" closed, and French's "!" after its narrow blank.
TEST_F(AlertWindowsTest, TheAchievementCaptionReadsAsOneSentenceInEveryShippedLanguage) {
  const char* prizes = R"(<reto><objetivo modificador="7">3</objetivo></reto>)";
  // Covers challenge types 1, 2 and 3, the second with a prize name, and captions both with the
  // unlock offer (items 101 and 103) and without it (-1).
  const std::vector<StagePtr> stages{stageWith(1, 1, 1, kTargets, 101, 0), stageWith(2, 1, 1, kTargets, -1, 0),
                                     stageWith(3, 1, 2, prizes, 103, 0), stageWith(4, 1, 3, kTargets, -1, 0)};
  auto& strings = framework::language::LangParser::me();
  for (const std::string language : {"en", "es", "pt", "fr", "de"}) {
    std::ifstream in(std::filesystem::path(VP_SOURCE_DIR) / "assets/lang" / ("VIDEO_POKER_" + language + ".xml"));
    const std::string table{std::istreambuf_iterator<char>(in), {}};
    // The parser is shared, so each language's table has to be read before the captions that are
    // checked against it are built.
    ASSERT_TRUE(strings.readTable(table).ok()) << language;
    for (const auto& stage : stages) {
      const std::string caption = HudMachineAlertAchievementsController::fillWithData(*stage, 0);
      const auto count = [&](std::string_view part) {
        std::size_t n = 0;
        // The search goes on after the end of each match, so matches do not overlap: three blanks
        // in a row count as one doubled blank, which still fails a check for zero.
        for (auto at = caption.find(part); at != std::string::npos; at = caption.find(part, at + part.size())) ++n;
        return n;
      };
      EXPECT_EQ(count(":"), 1u) << language << ": " << caption;
      EXPECT_EQ(count("  "), 0u) << language << ": " << caption;
      EXPECT_EQ(count("$"), 0u) << language << ": " << caption;
      EXPECT_EQ(count("¡"), language == "es" ? 1u : 0u) << language << ": " << caption;
      EXPECT_TRUE(caption.ends_with(language == "fr" ? "\u202F!" : "!")) << language << ": " << caption;
      // Makes sure the number itself reached the sentence, 10 or 3 depending on the stage; the
      // punctuation checks alone would accept a caption without it.
      EXPECT_NE(caption.find(stage->getObjetivo(0).text().get()), std::string::npos) << caption;
    }
  }
}

TEST_F(AlertWindowsTest, TheAchievementsWindowShowsStarsAndTheUnlockBarOnlyBeforeTheFirstStar) {
  struct Case {
    int stars;
    int unlockItem;
    bool bar;
    int background;
  };
  // The bar needs both 0 stars and an unlock item: the second case lacks the item, the last two
  // already have stars. The background frame is the number of stars plus one, so 3 stars give
  // frame 4.
  for (const Case& c : {Case{0, 101, true, 1}, Case{0, -1, false, 1}, Case{1, 101, false, 2}, Case{3, 101, false, 4}}) {
    auto window = std::make_shared<HudMachineAlertAchievementsController>(
        *library, stageWith(1, 1, 1, kTargets, c.unlockItem, c.stars));
    EXPECT_EQ(window->unlockBar() != nullptr, c.bar) << c.stars << "/" << c.unlockItem;
    EXPECT_EQ(window->mcUnlock().visible(), c.bar);
    // The static_cast is unchecked and relies on the window's view being a container; the children
    // are then looked up by name.
    const auto* root = static_cast<const platform::display::DisplayObjectContainer*>(window->view().get());
    EXPECT_EQ(std::dynamic_pointer_cast<platform::display::MovieClip>(root->getChildByName("windowBG"))->currentFrame(),
              c.background);
    for (int i = 1; i <= 3; ++i) {
      auto star =
          std::dynamic_pointer_cast<platform::display::MovieClip>(root->getChildByName("star" + std::to_string(i)));
      // Earned stars stand on frame 1 and the others on frame 2, so one star gives the frames 1,
      // 2, 2.
      EXPECT_EQ(star->currentFrame(), i <= c.stars ? 1 : 2) << "star" << i;
    }
    // With all three stars there is no next target to name, so the caption is a fixed text and not
    // the filled template.
    if (c.stars == 3) {
      auto caption = std::dynamic_pointer_cast<platform::display::TextField>(root->getChildByName("txtCaption"));
      EXPECT_EQ(caption->text(), framework::language::LangParser::me().getString("IDS_LOGRO_DESBLOQUEADO_ALL_CAPTION"));
    }
  }
}

// The bar shows the value reached against the target of the star being played; past the target it is
// full (mended, it emptied), and a missing target never divides by zero.
TEST_F(AlertWindowsTest, TheUnlockBarFillsTowardsTheTargetAndIsFullPastIt) {
  auto& model = VideoPokerNorvelDataModel::me();
  struct Case {
    const char* config;
    json record;
    int current, target;
    double fraction;
  };
  // With no record yet the value is 0 of 10. Then 30 of 120 gives 0.25, and 150 of 120 is held at
  // 1.0. With no target, 5 of 0 counts as full and 0 of 0 as empty.
  const std::vector<Case> cases{
      {kTargets, json(), 0, 10, 0.0},
      {"<reto><objetivo>120</objetivo></reto>", json{{"estadoActualReto", 30}, {"retoActual", 0}}, 30, 120, 0.25},
      {"<reto><objetivo>120</objetivo></reto>", json{{"estadoActualReto", 150}, {"retoActual", 0}}, 150, 120, 1.0},
      {"<reto/>", json{{"estadoActualReto", 5}, {"retoActual", 2}}, 5, 0, 1.0},
      {"<reto/>", json(), 0, 0, 0.0},
  };
  for (const auto& c : cases) {
    auto document = std::make_shared<pugi::xml_document>();
    ASSERT_TRUE(document->load_string(c.config));
    // The bar takes its progress from the shared model, so the configuration and the record must
    // both be set before it is built.
    model.setCurrentAchievementConfig(document);
    model.setCurrentAchievementData(c.record);
    auto view = library->create(VideoPokerAchievementUnlockController::SYMBOL);
    VideoPokerAchievementUnlockController bar(view, stageWith(1, 1, 1, c.config, 101, 0));
    const auto progress = VideoPokerAchievementUnlockController::progressFor(0);
    EXPECT_EQ(progress.current, c.current) << c.config;
    EXPECT_EQ(progress.target, c.target) << c.config;
    // The fill is the vertical scale of the bar's picture, from 0 for empty to 1 for full.
    EXPECT_DOUBLE_EQ(view->getChildByName("progressBar")->scaleY(), c.fraction) << c.config;
    EXPECT_EQ(std::dynamic_pointer_cast<platform::display::TextField>(view->getChildByName("txtObjetivo"))->text(),
              "/" + std::to_string(c.target));
  }
}

// Mended: the bar buys the unlock item of the stage shown, not of the newest stage, through the HUD's
// buying; with external payments only the page is asked.
TEST_F(AlertWindowsTest, TheUnlockBarBuysTheShownStagesItemThroughTheHud) {
  // Both items are on sale, so buying the wrong one would show up as 102 instead of failing for
  // lack of an item.
  ASSERT_TRUE(ShopData::parse(R"(<packs><item id="101" type="2"/><item id="102" type="2"/></packs>)").ok());
  auto hud = showHud({{1, 1, 1}, {2, 1, 1}});
  // Stage 1 is shown although the player also has stage 2, so the stage in the window and the
  // newest one differ.
  const auto shownStage = stageWith(1, 1, 1, kTargets, 101, 0);
  hud->notify("show-achievement", std::any(shownStage));
  auto window = shownWindow<HudMachineAlertAchievementsController>(*hud);
  ASSERT_TRUE(window && window->unlockBar());
  run(800);
  click(window->mcUnlock());
  EXPECT_EQ(controller->bought, (std::vector<int>{101}));
  EXPECT_TRUE(controller->logins.empty());
  // The shop keeps the chosen item in static members; the id and the XML element must both point
  // to item 101.
  EXPECT_EQ(ShopData::itemId, 101);
  ASSERT_TRUE(ShopData::itemData);
  EXPECT_EQ(ShopData::itemData->first_child().attribute("id").as_int(), 101);
  EXPECT_TRUE(hud->alertLayer()->queue().empty());

  // From here on the same click must go to the page instead. The list of purchases keeps its
  // single entry from the first half, and the page call is read from the end because earlier calls
  // are still in the list.
  framework::config::ConfigData::me().setValue("externalPayments", "1");
  hud->notify("show-achievement", std::any(shownStage));
  window = shownWindow<HudMachineAlertAchievementsController>(*hud);
  run(800);
  click(window->mcUnlock());
  EXPECT_EQ(controller->bought, (std::vector<int>{101}));
  EXPECT_EQ(pageCalls.back(), "onBuy:-2");
}

}  // namespace
}  // namespace hudtest
