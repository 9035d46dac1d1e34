// The machine's entry and hand chain on the virtual clock, with the real asset library, string table
// and card images, against a game server played by the test over a fake socket.

#include "games/videopoker/MainVideoPoker.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fakes/sfs/FakeTransport.hpp"
#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/events/QuentaEventType.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/login/MainLogin.hpp"
#include "framework/login/MainLoginEvent.hpp"
#include "framework/sfs/SmartfoxConnection.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "framework/tools/display/FPSCounter.hpp"
#include "games/videopoker/NorvelVideoPoker.hpp"
#include "games/videopoker/model/constants/VideoPokerAlertTypes.hpp"
#include "games/videopoker/model/constants/VideoPokerStatus.hpp"
#include "games/videopoker/model/serverdata/TableData.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "games/videopoker/view/actions/VideoPokerCover.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "platform/assets/Child.hpp"
#include "platform/display/Stage.hpp"
#include "platform/net/AppFolder.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "platform/tween/Tweener.hpp"
#include "support/ProcessState.hpp"
#include "unit/framework/sfs/ScriptedServer.hpp"

namespace {

namespace fs = std::filesystem;
using framework::config::ConfigData;
using games::videopoker::MainVideoPoker;
using games::videopoker::NorvelVideoPoker;
using games::videopoker::model::constants::VideoPokerAlertTypes;
using games::videopoker::model::constants::VideoPokerStatus;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using platform::sfs::protocol::SfsObject;

// Given both to QuentaCrypt and to the scripted server, because the two ends must use the same key
// to understand each other.
constexpr const char* kKey = "8f3a1c5e7b9d02468ace13579bdf0246";
constexpr const char* kRoom = "VIDEO_POKER_1";
// Answers are addressed to the room by this id, so it has to match the entry for kRoom in the
// server's room list.
constexpr int kRoomId = 7;

// Two tables in one text: the bets element maps ladder positions 0 to 4 to stakes of 1 to 5
// credits, and each prize lists one payout per position in the same order. Position 4 of the
// second prize therefore pays 4000.
const char* kPayTable =
    "<payTable><instructions>x</instructions>"
    "<premio id=\"1\" name=\"Jacks or Better\" "
    "desc=\"a\"><bet>1</bet><bet>2</bet><bet>3</bet><bet>4</bet><bet>5</bet></premio>"
    "<premio id=\"10\" name=\"Royal Flush\" "
    "desc=\"c\"><bet>250</bet><bet>500</bet><bet>750</bet><bet>1000</bet><bet>4000</bet></premio>"
    "<bets><bet id=\"0\">1</bet><bet id=\"1\">2</bet><bet id=\"2\">3</bet><bet id=\"3\">4</bet><bet "
    "id=\"4\">5</bet></bets>"
    "</payTable>";

std::string userState(int fichas) { return R"({"fichas":)" + std::to_string(fichas) + R"(,"tutorial":false})"; }

// Builds the XML of a hand. A prize of 0 leaves the prize element out altogether, which is how a
// losing hand looks; otherwise combination 1 from the pay table is won with the cards at positions
// 0 and 1.
std::string handXml(int credits, const std::vector<int>& cards, int prize = 0) {
  std::string xml =
      "<hand><betId>0</betId><totalBet>1</totalBet><credits>" + std::to_string(credits) + "</credits><cards>";
  for (int c : cards) xml += "<card>" + std::to_string(c) + "</card>";
  xml += "</cards>";
  if (prize > 0)
    xml +=
        "<premio credits=\"" + std::to_string(prize) + "\"><combi id=\"1\"/><card id=\"0\"/><card id=\"1\"/></premio>";
  return xml + "</hand>";
}

// The order is the order of the slots on the table. Tests derive the expected discards from it:
// holding slots 0 and 1 leaves "3,18,34" to be replaced.
const std::vector<int> kFirstCards{10, 49, 3, 18, 34};

// The balance goes out twice, in the hand's XML and in the user state, and both must agree.
SfsObject firstHand(int id, int credits) {
  return SfsObject()
      .set("_cmd", "getFirstHand")
      .set("_idPartida", id)
      .set("_resultXML", handXml(credits, kFirstCards))
      .set("_user", userState(credits));
}

// The cards are fixed and keep 10, 49 and 18 from the first hand, whatever the test holds. The
// mini-game field is set only when text is given, as its presence is what makes the hand an offer.
SfsObject secondHand(int id, int credits, int prize = 0, const std::string& minijuego = {}) {
  auto answer = SfsObject()
                    .set("_cmd", "getSecondHand")
                    .set("_idPartida", id)
                    .set("_resultXML", handXml(credits, {10, 49, 20, 18, 22}, prize))
                    .set("_user", userState(credits));
  if (!minijuego.empty()) answer.set("_minijuego", minijuego);
  return answer;
}

/** The settlement of a double-or-nothing game offered 5 and stood on: 5 paid, the new balance. */
SfsObject settlement(int id, int credits) {
  return SfsObject()
      .set("_cmd", "setMiniJuegoResult")
      .set("_idPartida", id)
      .set("_resultXML", "<r/>")
      .set("_user", userState(credits))
      .set("_minijuego", R"({"porcentajeObjetivo":0,"miniJuegoData":{"pi":5,"dat":2,"mjRes":{"pf":5}}})");
}

/** Every analytics event, for the facade that the machine reports to. */
class RecordingAnalytics : public platform::analytics::AnalyticsService {
 public:
  bool isSupported() const override { return true; }
  void trackPage(const std::string&, const std::string&) override {}
  void trackEvent(const std::string&, const platform::analytics::AnalyticsEvent& e) override {
    // A missing label becomes an empty last part, so an event has two separators in either case.
    events.push_back(e.category + "|" + e.action + "|" + e.label.value_or(""));
  }
  std::vector<std::string> events;
};

// The service is created and installed once for the process and shared by the tests after that.
// Its events would pile up from test to test, which is why SetUp clears them.
RecordingAnalytics& analytics() {
  static auto service = [] {
    auto s = std::make_shared<RecordingAnalytics>();
    framework::analytics::QuentaAnalytics::useService(s);
    return s;
  }();
  return *service;
}

/** The machine's loader, which also notes every address it is asked for. */
class RecordingLoader : public platform::net::Loader {
 public:
  // Holds a reference and owns nothing, so the wrapped loader has to outlive this one; the fixture
  // declares it first for that reason.
  explicit RecordingLoader(platform::net::Loader& inner) : _inner(inner) {}
  platform::net::RequestId loadText(const std::string& location, TextDone done) override {
    requested.push_back(location);
    return _inner.loadText(location, std::move(done));
  }
  platform::net::RequestId loadBinary(const std::string& location, BinaryDone done) override {
    requested.push_back(location);
    return _inner.loadBinary(location, std::move(done));
  }
  platform::net::RequestId post(const std::string& url, const platform::net::FormFields& fields,
                                TextDone done) override {
    requested.push_back(url);
    return _inner.post(url, fields, std::move(done));
  }
  // Request ids are the inner loader's own, handed through unchanged, so a cancel can be passed on
  // without a lookup.
  void cancel(platform::net::RequestId id) override { _inner.cancel(id); }

  std::vector<std::string> requested;

 private:
  platform::net::Loader& _inner;
};

// Runs a whole machine, with its screen, session and assets, on a clock that moves only when a
// test says so. A test picks standaloneMachine() or embeddedMachine(), clicks real buttons, feeds
// answers with answer() and lets animations pass with run(). What the machine signals to its
// surroundings ends up in the vectors at the bottom, and what it asks of the server in
// server->requests.
class MainVideoPokerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Each test gets a folder under its own name, emptied first, so that settings stored by an
    // earlier run cannot change the start-up.
    scratch = fs::path(VP_BINARY_DIR) / "scratch" / "machine-entry" / info->name();
    fs::remove_all(scratch);
    fs::create_directories(scratch / "app");
    platform::store::DataFolder::setPath(scratch / "data");
    // The lines are kept for two uses: embeddedMachine() prints them when the machine does not
    // become ready, and the login test searches them for the password.
    platform::runtime::Trace::setSink([this](std::string_view line) { lines.emplace_back(line); });
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(kKey).ok());
    ConfigData::me().setValue("lang", "en");
    analytics().events.clear();
    // What the container does for an embedded machine: the languages and a text map for the tables.
    framework::language::LangParser::me().initialize({"es", "en", "pt", "fr", "de"});
    framework::language::LangParser::me().withDict({});
    framework::sfs::SmartfoxFactory::init(loop.scheduler(), [this] {
      auto t = std::make_unique<fakes::sfs::FakeTransport>(loop.scheduler());
      // The client takes ownership of the transport, and the test keeps a plain pointer to act as
      // the other end.
      fake = t.get();
      return t;
    });
    // Asking for the client makes the factory create its transport now; until then fake is null,
    // and the scripted server below needs it.
    framework::sfs::SmartfoxFactory::sfs();
    server = std::make_unique<testing_sfs::ScriptedServer>(*fake, kKey);
    server->rooms = {{1, "lobby"}, {kRoomId, kRoom}};
  }

  void TearDown() override {
    // The machine leaves the stage first, then machine and session are released, all while the
    // client they use still exists.
    stage->removeChildren();
    machine.reset();
    session.reset();
    server.reset();
    processState.resetAll();  // the client goes before the server it talks to
  }

  // The machine gets the recording loader, not the plain one, so its requests can be checked.
  // Without an argument the Graph address is empty, which switches the picture lookup off.
  MainVideoPoker::Services services(std::string graphUrl = {}) {
    return {loop, *library,           recording, tweener, "file://" + (scratch / "app" / "videopoker").string(),
            {},   std::move(graphUrl)};
  }

  // Connects the machine's signals to the vectors. Call it after making the machine and before
  // putting it on the stage, or errors and alerts from the start-up would be missed.
  void watch() {
    machine->sigError().add([this](int code, const std::string&, const std::string& text) {
      errors.push_back(std::to_string(code) + " " + text);
    });
    machine->sigAlert().add([this](const std::string& type, const nlohmann::json& data) {
      // Null data adds nothing, while an empty object shows as " {}", so an expected alert has to
      // tell the two apart.
      alerts.push_back(type + (data.is_null() ? "" : " " + data.dump()));
    });
    machine->sigUserState().add([this](const auto& state) { states.push_back(state.fichas()); });
    machine->sigBet().add([this](int amount) { bets.push_back(amount); });
    machine->sigReady().add([this] { ++ready; });
  }

  /** A machine on its own, signed in by the test's server with 50 credits. */
  void standaloneMachine() {
    std::ofstream(scratch / "app" / "config.xml") << "<SmartFoxClient><ip>127.0.0.1</ip><port>9339</port>"
                                                     "<zone>videoPokerNorvelLobby</zone><room>VIDEO_POKER_1</room>"
                                                     "</SmartFoxClient>";
    // The connection file and the login answer must both be in place before the machine reaches
    // the stage, because it reads the one and needs the other during the 200 ms that follow.
    server->loginAnswer =
        SfsObject().set("_cmd", "loginReturn").set("user", R"({"id":17,"userStateData":{"fichas":50}})");
    MainVideoPoker::Parameters parameters{{"standalone", "true"}};
    machine = std::make_shared<MainVideoPoker>(services(), true, nullptr, &parameters);
    watch();
    stage->addChild(machine);
    run(200);
  }

  /** A machine on its own with the Graph address given, whose player and only ranking entry have the social id 900. */
  void rankedStandaloneMachine(const std::string& graphUrl) {
    std::ofstream(scratch / "app" / "config.xml") << "<SmartFoxClient><ip>127.0.0.1</ip><port>9339</port>"
                                                     "<zone>videoPokerNorvelLobby</zone><room>VIDEO_POKER_1</room>"
                                                     "</SmartFoxClient>";
    server->loginAnswer =
        SfsObject().set("_cmd", "loginReturn").set("user", R"({"id":17,"userStateData":{"fichas":50}})");
    // The social id has to be stored before the machine is made; it equals the one in the ranking
    // entry below, so that player and entry are the same person.
    platform::store::LocalStore::getLocal("sovideopokernorvel").set("fb_uid", "900");
    MainVideoPoker::Parameters parameters{{"standalone", "true"}};
    machine = std::make_shared<MainVideoPoker>(services(graphUrl), true, nullptr, &parameters);
    watch();
    stage->addChild(machine);
    run(200);
    // The entry brings its own picture address. Tests use it to see whether a lookup replaced it.
    server->answer(SfsObject()
                       .set("_cmd", "getStageInfo")
                       .set("_resultXML", kPayTable)
                       .set("_rankingByStage",
                            R"([{"rankPosition":1,"rankValue":9,"idUser":17,"nombre":"Ana",)"
                            R"("fbRankData":{"idFacebook":"900","fbPicture":"https://pictures.example/ana.jpg"}}])"),
                   kRoomId);
    run();
  }

  /** The container's session, in the stage's room. */
  void openSession() {
    auto record = std::make_shared<framework::sfs::SmartfoxObject>();
    record->ipAddress = "127.0.0.1";
    record->port = 9339;
    record->defaultZone = record->zoneExtensionName = "videoPokerNorvelLobby";
    record->roomToJoin = kRoom;
    record->username = "an_17";
    session = std::make_shared<framework::sfs::SmartfoxConnection>("", -1, record);
    run();
  }

  /** The container's way in: its session in the stage's room, the machine made and shown, then handed the session. */
  void embeddedMachine(int credits = 1000) {
    // Follows the container's order: session, user in the shared model, machine on the stage, and
    // the session handed over once the machine is ready. The pay table arrives last and places the
    // first bet, so the helper ends with a machine ready to deal at 1 credit.
    openSession();
    auto user = std::make_shared<games::videopoker::model::entities::UserData>(
        nlohmann::json{{"id", 17}, {"userStateData", {{"fichas", credits}}}, {"userPerfil", {{"nombre", "Ana"}}}});
    VideoPokerNorvelDataModel::me().setUserData(user);
    machine = std::make_shared<NorvelVideoPoker>(services(), nullptr, kRoom, kRoomId);
    watch();
    stage->addChild(machine);
    run(200);
    ASSERT_EQ(ready, 1) << "the card images are in\n"
                        << [this] {
                             std::string s;
                             for (auto& l : lines) s += l + "\n";
                             return s;
                           }();
    machine->setExternalSfox(session);
    machine->getTablaPremios();
    machine->handleUserData(*user);
    // Drops the requests made while starting, so that tests count from the first action of their
    // own.
    server->requests.clear();
    stageInfo();
  }

  void stageInfo() {
    server->answer(SfsObject().set("_cmd", "getStageInfo").set("_resultXML", kPayTable).set("_rankingByStage", "[]"),
                   kRoomId);
    run();
  }
  void answer(const SfsObject& a) {
    server->answer(a, kRoomId);
    run();
  }
  // Without an argument the clock stays where it is and only the work already due gets done, which
  // is enough to deliver an answer.
  void run(std::int64_t ms = 0) { clock.advance(ms); }

  // Returns copies in the order sent, so a result kept by a test stays as it was while later
  // requests come in.
  std::vector<testing_sfs::Request> requestsOf(const std::string& command) const {
    std::vector<testing_sfs::Request> found;
    for (const auto& r : server->requests)
      if (r.command == command) found.push_back(r);
    return found;
  }

  // Usable only once the screen is built; before that gameview is null, and tests of the early
  // start-up check the pointer themselves.
  games::videopoker::view::VideoPokerMainView& view() { return *machine->gameview; }
  std::string status() const { return machine->gamemachine->currentState(); }
  bool enabled(const char* button) {
    return platform::assets::child<platform::display::DisplayObject>(*view().layout(),
                                                                     std::string("bottomBarUI/") + button)
        ->mouseEnabled();
  }
  bool busy() { return view().info()->loading()->visible(); }
  std::string statusLine() { return view().info()->txtDisplay()->text(); }

  // Presses the middle of the target through the stage instead of calling its handler. Something
  // lying on top, or a button switched off, therefore has the same effect as for a player.
  void clickAt(const platform::display::DisplayObject& target) {
    const auto b = target.getBounds(nullptr);
    const double x = b.x + b.width / 2, y = b.y + b.height / 2;
    stage->pointerMove(x, y);
    stage->pointerDown(x, y);
    stage->pointerUp(x, y);
  }
  void click(const char* button) {
    clickAt(*platform::assets::child<platform::display::DisplayObject>(*view().layout(),
                                                                       std::string("bottomBarUI/") + button));
  }

  /** Deals a first hand (id 41) and lets its cards come up. */
  void dealFirstHand(int credits = 999) {
    // Works on a table with no finished hand on it. After one, the deal request waits for the
    // table to clear, so tests put a run(800) between the click and the answer.
    click("btnDeal");
    answer(firstHand(41, credits));
    run(1600);
  }

  fs::path scratch;
  // The declaration order is also the order of dependence: the loop needs the clock, the tweener
  // and the loaders need the loop. Destruction runs backwards through it.
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  testsupport::ProcessStateGuard processState;
  std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop, 1024, 768);
  platform::tween::Tweener tweener{loop};
  platform::net::UrlLoader loader{loop};
  RecordingLoader recording{loader};
  std::shared_ptr<platform::assets::AssetLibrary> library = [] {
    auto loaded = platform::assets::AssetLibrary::load(fs::path(VP_SOURCE_DIR) / "assets/ui", VP_APP_DIR);
    // ASSERT needs a function returning void, so a failed load is recorded with ADD_FAILURE and
    // gives a null library.
    if (!loaded) ADD_FAILURE() << loaded.error().message;
    return loaded ? *loaded : nullptr;
  }();
  fakes::sfs::FakeTransport* fake = nullptr;
  std::unique_ptr<testing_sfs::ScriptedServer> server;
  std::shared_ptr<framework::sfs::SmartfoxConnection> session;
  std::shared_ptr<MainVideoPoker> machine;
  std::vector<std::string> lines, errors, alerts;
  std::vector<int> states, bets;
  int ready = 0;
};

TEST_F(MainVideoPokerTest, TheModeAndTheTutorialSettingFollowTheStartUp) {
  // The parameter, when present, decides the mode and must be exactly "true"; "yes" turns it off.
  // When it is absent the constructor's own flag holds. The tutorial runs only for a machine on
  // its own whose player has not passed it, which is also what separates the names tp_1 and tp_0.
  struct Case {
    const char* name;
    std::optional<std::string> parameter;  // the start-up parameter "standalone"
    bool passed;                           // "vpStandalone" holds "passed"
    bool standAlone;
    const char* username;
  };
  const Case cases[] = {
      {"parameter true", "true", true, true, "tp_0"},
      {"new player", "true", false, true, "tp_1"},
      {"parameter other text", "yes", true, false, ""},
      {"no parameter", std::nullopt, true, true, "tp_0"},
  };
  for (const auto& c : cases) {
    // The configuration and the local store outlive a machine, so each case starts by clearing
    // what the previous one left.
    ConfigData::unload();
    platform::store::LocalStore::getLocal(MainVideoPoker::STANDALONE_STORE).remove("passed");
    if (c.passed) platform::store::LocalStore::getLocal(MainVideoPoker::STANDALONE_STORE).set("passed", 1);
    MainVideoPoker::Parameters parameters;
    if (c.parameter) parameters["standalone"] = *c.parameter;
    auto made = std::make_shared<MainVideoPoker>(services(), true, nullptr, &parameters);
    EXPECT_EQ(made->standAlone(), c.standAlone) << c.name;
    EXPECT_EQ(ConfigData::me().getValue("username").text(), c.username) << c.name;
    EXPECT_EQ(ConfigData::me().getValue("tutorial").toBool(), !c.passed && c.standAlone) << c.name;
  }
  // Embedded, the signed-in user's tutorial state decides.
  for (bool tutorial : {false, true}) {
    VideoPokerNorvelDataModel::me().setUserData(std::make_shared<games::videopoker::model::entities::UserData>(
        nlohmann::json{{"userStateData", {{"tutorial", tutorial ? 1 : 0}}}}));
    NorvelVideoPoker embedded(services(), nullptr, kRoom, kRoomId);
    EXPECT_EQ(ConfigData::me().getValue("tutorial").toBool(), tutorial);
    EXPECT_EQ(ConfigData::me().getValue("room").text(), kRoom);
  }
}

TEST_F(MainVideoPokerTest, EmbeddedItIsReadyOnceAndTheFirstPayTablePlacesTheFirstBet) {
  embeddedMachine();
  EXPECT_EQ(ready, 1);
  EXPECT_FALSE(busy());
  EXPECT_TRUE(enabled("btnDeal"));
  EXPECT_TRUE(enabled("btnBet"));
  // No button was pressed: the arriving pay table itself moved the ladder from no bet to position
  // 0, worth 1 credit.
  EXPECT_EQ(machine->gamemachine->currentLadder(), 0);
  EXPECT_EQ(bets, std::vector<int>{1});
  EXPECT_EQ(analytics().events, std::vector<std::string>{"|bet|0"}) << "the username is the category";
  EXPECT_EQ(alerts, std::vector<std::string>{VideoPokerAlertTypes::SHOW_ACHIEVEMENT});

  stageInfo();  // a later pay table (the ranking refresh) bets no second time
  EXPECT_EQ(bets.size(), 1u);

  // From the automatic 1 the presses go to 2 and 3, the maximum jumps to 5, and the next press
  // wraps to 1.
  click("btnBet");
  click("btnBet");
  click("btnBetMax");
  click("btnBet");
  EXPECT_EQ(bets, (std::vector<int>{1, 2, 3, 5, 1})) << "the ladder wraps after the last bet";
  EXPECT_EQ(ready, 1);
}

TEST_F(MainVideoPokerTest, AHandRunsFromTheDealThroughTheHoldsToTheResult) {
  embeddedMachine();
  click("btnDeal");
  ASSERT_EQ(requestsOf("getFirstHand").size(), 1u);
  EXPECT_EQ(requestsOf("getFirstHand")[0].params, std::vector<std::string>{"0"});
  EXPECT_FALSE(enabled("btnDeal"));
  EXPECT_FALSE(enabled("btnBet"));
  EXPECT_TRUE(busy());

  answer(firstHand(41, 999));
  EXPECT_EQ(states, std::vector<int>{999});
  EXPECT_FALSE(busy());
  // Timing of the deal: at 1000 ms it is still running and at 1600 ms it is over. Until then the
  // button stays off, since a press would count as the draw.
  run(1000);  // the cards are down, the fifth one still turning
  EXPECT_EQ(status(), VideoPokerStatus::DEALING);
  EXPECT_FALSE(enabled("btnDeal"));
  run(600);  // the fifth card has turned
  EXPECT_EQ(status(), VideoPokerStatus::HOLD);
  EXPECT_EQ(statusLine(), "HOLD");
  EXPECT_TRUE(enabled("btnDeal"));
  EXPECT_FALSE(enabled("btnBet"));

  ASSERT_EQ(view().cards.size(), 5u);
  // Slot 3 is pressed twice and ends up released, so slots 0 and 1 are held. The cards in slots 2,
  // 3 and 4 are 3, 18 and 34, the list the draw must name.
  for (int slot : {1, 3, 3, 0}) {  // card 3 held and released again
    clickAt(*view().cards[slot]);
    run(100);
  }
  click("btnDeal");
  const auto draws = requestsOf("getSecondHand");
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].params, (std::vector<std::string>{"41", "3,18,34"}));
  EXPECT_TRUE(busy());

  answer(secondHand(41, 999));
  // Three replaced cards are done within 1300 ms; tests that replace all five allow 1700 ms.
  run(1300);  // the draw animation of three cards
  EXPECT_EQ(status(), VideoPokerStatus::NEW_GAME);
  for (const auto& card : view().cards)
    EXPECT_TRUE(card && card->faceUp()) << "every card of the result shows its face";
  EXPECT_EQ(statusLine(), "PLAY AGAIN");
  EXPECT_EQ(states, (std::vector<int>{999, 999}));
  EXPECT_TRUE(enabled("btnDeal"));
  EXPECT_TRUE(enabled("btnBet"));
  EXPECT_FALSE(busy());
  // Skips the first event, the bet placed by the pay table. The hold events carry the new state of
  // the card, hence the single false for the one released.
  const std::vector<std::string> tracked(analytics().events.begin() + 1, analytics().events.end());
  EXPECT_EQ(tracked, (std::vector<std::string>{"|deal|true", "|hold|true", "|hold|true", "|hold|false", "|hold|true",
                                               "|deal|true"}));

  // A deal on the finished hand clears the table and deals in one press.
  click("btnDeal");
  run(800);
  EXPECT_EQ(requestsOf("getFirstHand").size(), 2u);
  EXPECT_EQ(status(), VideoPokerStatus::DEALING);
}

// Regression: Max Bet then Play on a finished hand dealt and drew at once; Bet then Play lost the Play.
TEST_F(MainVideoPokerTest, ABetThenPlayInQuickSuccessionDealsOnceAndWaitsForTheHolds) {
  embeddedMachine();
  dealFirstHand();
  click("btnDeal");
  answer(secondHand(41, 999));
  run(1700);
  // The hand id goes up with each deal and has to match in the draw answer, or the machine would
  // refuse it.
  int hand = 41;
  for (const char* bet : {"btnBetMax", "btnBet"}) {
    SCOPED_TRACE(bet);
    ASSERT_EQ(status(), VideoPokerStatus::NEW_GAME);
    const auto deals = requestsOf("getFirstHand").size();
    const auto draws = requestsOf("getSecondHand").size();
    click(bet);
    // The bet press starts clearing the finished table, and Play comes 300 ms later while that is
    // still going on. The press has to be remembered until the table is clear, by 700 ms at the
    // latest.
    run(300);
    click("btnDeal");
    run(400);  // the table is clear
    ASSERT_EQ(requestsOf("getFirstHand").size(), deals + 1) << "the Play press is taken";
    answer(firstHand(++hand, 999));
    // Much longer than the 1600 ms of a deal, to give an unwanted draw the time to show itself.
    run(3000);
    EXPECT_EQ(status(), VideoPokerStatus::HOLD) << "the hand waits for its holds";
    EXPECT_EQ(requestsOf("getSecondHand").size(), draws) << "no draw without a press";
    EXPECT_EQ(view().cards.size(), 5u);
    click("btnDeal");
    answer(secondHand(hand, 999));
    run(1700);
  }
}

TEST_F(MainVideoPokerTest, AWinShowsItsPrizeAndAnOfferGoesThroughTheDoubleOrNothingSettlement) {
  embeddedMachine();
  int messages = 0, won = 0;
  // The prize travels as an int in the event's data; any other type would make the cast throw.
  machine->events().addEventListener(framework::events::QuentaEventType::MESSAGE, [&](const auto& e) {
    ++messages;
    won = std::any_cast<int>(e.data);
  });
  dealFirstHand();
  click("btnDeal");
  // The balance of 1004 is the 999 left after the bet plus the prize of 5.
  answer(secondHand(41, 1004, 5));
  run(1700);  // five new cards
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(won, 5);
  EXPECT_EQ(states, (std::vector<int>{999, 1004, 1004})) << "the result's state comes twice with a prize shown";
  ASSERT_TRUE(view().prizeInfo());
  EXPECT_EQ(view().prizeInfo()->wonCredits, 5);
  EXPECT_TRUE(enabled("btnDeal"));

  states.clear();
  alerts.clear();
  click("btnDeal");
  run(800);
  answer(firstHand(42, 1003));
  run(1600);
  click("btnDeal");
  // The same prize, now with an offer attached: the balance stays at 1003 because the 5 credits
  // are held back until the game is settled.
  answer(
      secondHand(42, 1003, 5, R"({"porcentajeObjetivo":0,"miniJuegoData":{"id":3,"claseMiniJuego":1,"pi":5,"dat":2}})")
          .set("_idPartida", 42));
  run(1700);
  EXPECT_EQ(alerts, std::vector<std::string>{std::string(VideoPokerAlertTypes::DOUBLE_GAME) + " {}"});
  // Without a mini-game screen the player stands on the prize: the settlement is asked for at once.
  const auto settle = requestsOf("setMiniJuegoResult");
  ASSERT_EQ(settle.size(), 1u);
  // The hand's id and a count of 0, as no round was played. The buttons stay off until the answer,
  // so that no new hand starts over an open settlement.
  EXPECT_EQ(settle[0].params, (std::vector<std::string>{"42", "0"}));
  EXPECT_FALSE(enabled("btnDeal"));
  EXPECT_FALSE(enabled("btnBet"));
  answer(settlement(42, 1008));
  // First hand, draw and settlement, one state each; the last is 1003 + 5 = 1008.
  EXPECT_EQ(states, (std::vector<int>{1003, 1003, 1008}));
  EXPECT_EQ(view().prizeInfo()->wonCredits, 5);
  EXPECT_TRUE(enabled("btnDeal"));
  EXPECT_TRUE(enabled("btnBet"));
  EXPECT_FALSE(busy());
  EXPECT_EQ(messages, 1);
}

// On "web" and "ipad" the mini-game runs over a cover; a settlement that fails must take it away with
// the mini-game, or it lies over the buttons switched on again.
TEST_F(MainVideoPokerTest, AFailedSettlementOnTheWebLeavesNoCoverOverThePlay) {
  // Set before the machine is made, so that it starts with this platform in place.
  ConfigData::me().setValue("platform", "web");
  embeddedMachine();
  // Counts covers by their type among the view's direct children, since a cover left behind would
  // not show in the state of the buttons below it.
  const auto covers = [this] {
    int n = 0;
    for (const auto& child : view().children())
      n += dynamic_cast<games::videopoker::view::actions::VideoPokerCover*>(child.get()) != nullptr;
    return n;
  };
  dealFirstHand();
  click("btnDeal");
  answer(
      secondHand(41, 999, 5, R"({"porcentajeObjetivo":0,"miniJuegoData":{"id":3,"claseMiniJuego":1,"pi":5,"dat":2}})"));
  run(1700);
  ASSERT_EQ(requestsOf("setMiniJuegoResult").size(), 1u);
  // The settlement is still unanswered after another second, and the cover must last as long as
  // the wait.
  run(1000);
  EXPECT_EQ(covers(), 1) << "the mini-game's cover";
  answer(SfsObject().set("_cmd", "setMiniJuegoResult").set("_err", 16));
  run(1000);
  EXPECT_EQ(covers(), 0);
  EXPECT_TRUE(enabled("btnDeal"));
  EXPECT_TRUE(enabled("btnBet"));
}

// Mended: a settlement whose answer was lost (the connection went) goes again, once, when the stage's room
// answers again after the reconnect: the same hand and count, play waiting for it; its answer shows the
// balance the server settled. A refused settlement, or one the player has moved on from, stays as it is.
TEST_F(MainVideoPokerTest, StandaloneASettlementWhoseAnswerWasLostGoesAgainOnceAfterTheReconnect) {
  const std::string offer = R"({"porcentajeObjetivo":0,"miniJuegoData":{"id":3,"claseMiniJuego":1,"pi":5,"dat":2}})";
  // A hand won and offered the game; without a mini-game screen its settlement goes out at once.
  const auto offered = [&](int id) {
    click("btnDeal");
    run(800);  // a finished hand's table clears first
    answer(firstHand(id, 999));
    run(1600);
    click("btnDeal");
    answer(secondHand(id, 999, 5, offer));
    run(1700);
  };
  const auto reconnected = [&] {
    machine->reconnect();  // the error pop-up's button
    run(200);
  };
  standaloneMachine();
  stageInfo();
  offered(41);
  ASSERT_EQ(requestsOf("setMiniJuegoResult").size(), 1u);
  fake->hangUp("reset by peer");
  run();
  EXPECT_TRUE(enabled("btnDeal")) << "play is not left waiting";
  reconnected();
  // Signing in again is not enough; the pay table is the sign that the stage's room answers, and
  // it sets off the repeat.
  stageInfo();
  auto settle = requestsOf("setMiniJuegoResult");
  ASSERT_EQ(settle.size(), 2u);
  EXPECT_EQ(settle[1].params, (std::vector<std::string>{"41", "0"}));
  EXPECT_FALSE(enabled("btnDeal"));
  EXPECT_TRUE(busy());
  answer(settlement(41, 1004));
  EXPECT_EQ(states.back(), 1004);
  EXPECT_EQ(view().prizeInfo()->wonCredits, 5);
  EXPECT_TRUE(enabled("btnDeal"));
  EXPECT_FALSE(busy());
  // One more pay table after the answer must find nothing left to send.
  stageInfo();
  EXPECT_EQ(requestsOf("setMiniJuegoResult").size(), 2u) << "sent again once";

  // Refused by the server: not sent again.
  offered(42);
  answer(SfsObject().set("_cmd", "setMiniJuegoResult").set("_err", 16));
  stageInfo();
  // Two requests for hand 41 and one for 42 make 3; the refusal settles the matter, so the pay
  // table adds none.
  EXPECT_EQ(requestsOf("setMiniJuegoResult").size(), 3u);

  // Lost, but the player clears the table for a new hand before the stage's room answers: not sent again.
  offered(43);
  ASSERT_EQ(requestsOf("setMiniJuegoResult").size(), 4u);
  fake->hangUp("reset by peer");
  run();
  reconnected();
  // The bet press gives hand 43 up before the room is back, and with it the settlement still owed.
  click("btnBet");
  stageInfo();
  EXPECT_EQ(requestsOf("setMiniJuegoResult").size(), 4u);
}

TEST_F(MainVideoPokerTest, TheChallengeObjectReachesTheBarAndTheModelAndUnlocksStages) {
  embeddedMachine();
  click("btnDeal");
  answer(
      firstHand(41, 999).set("_reto", R"({"estadoActualReto":3,"retoActual":1,"_newUnlockedStage":"{\"stage\":2}"})"));
  EXPECT_EQ(alerts.back(), VideoPokerAlertTypes::UNLOCKED_MACHINE);
  EXPECT_EQ(VideoPokerNorvelDataModel::me().currentAchievementData().value("estadoActualReto", 0), 3);
  run(1600);
  click("btnDeal");
  answer(secondHand(41, 999).set("_reto", R"({"estadoActualReto":4,"retoActual":1,"_newUnlockedStage":"{}"})"));
  // The model takes the new progress as soon as the answer is in, while the alert for the end of
  // the game waits until the animation has finished.
  EXPECT_EQ(VideoPokerNorvelDataModel::me().currentAchievementData().value("estadoActualReto", 0), 4);
  EXPECT_EQ(alerts.back(), VideoPokerAlertTypes::UNLOCKED_MACHINE) << "the draw itself unlocks nothing";
  run(1700);
  EXPECT_EQ(alerts.back(), VideoPokerAlertTypes::GAME_END) << "nothing left to unlock, seen with the result";
}

// Regression: an action while the draw animation runs showed the previous hand's prize.
TEST_F(MainVideoPokerTest, AnActionDuringTheDrawShowsThisHandsPrizeAtOnce) {
  embeddedMachine();
  dealFirstHand();
  click("btnDeal");
  answer(secondHand(41, 1004, 5));
  run(200);  // the draw animation runs
  // The action arrives 200 ms into the draw and brings the result forward: prize and status are
  // there without further time passing. The step due at the end of the animation still runs
  // afterwards.
  machine->onAction("view-guide");
  ASSERT_TRUE(view().prizeInfo());
  EXPECT_EQ(view().prizeInfo()->wonCredits, 5);
  EXPECT_EQ(status(), VideoPokerStatus::NEW_GAME);
  run(1500);  // the result step still follows the animation
  EXPECT_EQ(states, (std::vector<int>{999, 1004, 1004}));
  EXPECT_TRUE(enabled("btnDeal"));
}

// The server may have dealt or drawn although its answer failed: the same request goes again, and the
// table stays as it was sent, the held cards held.
TEST_F(MainVideoPokerTest, AFailedHandRequestGivesThePlayerTheTableBack) {
  embeddedMachine();
  click("btnDeal");
  answer(SfsObject().set("_cmd", "getFirstHand").set("_err", 10).set("_errDescription", "no"));
  EXPECT_EQ(status(), VideoPokerStatus::BET);
  EXPECT_FALSE(busy());
  EXPECT_TRUE(enabled("btnDeal"));
  EXPECT_FALSE(enabled("btnBet")) << "the bet the server may have taken stays";
  // With the bet locked, betting the maximum must leave the ladder at 0; the repeated request has
  // to carry the same stake as the first.
  machine->onAction("betall");
  EXPECT_EQ(machine->gamemachine->currentLadder(), 0);

  dealFirstHand();
  EXPECT_EQ(requestsOf("getFirstHand").size(), 2u);
  EXPECT_EQ(requestsOf("getFirstHand")[1].params, std::vector<std::string>{"0"});
  // Slots 1 and 3 are held, so 10, 3 and 34 from slots 0, 2 and 4 are to be replaced in each of
  // the attempts below.
  clickAt(*view().cards[1]);
  clickAt(*view().cards[3]);
  // Keeping the pointer lets the test check that it is the very same card object, not a new one
  // with the same face.
  auto held = view().cards[1];
  for (const auto& failure : {firstHand(41, 999).set("_cmd", "getSecondHand").set("_idPartida", 40),  // refused id
                              secondHand(41, 999).set("_resultXML", "<hand><cards>"),                 // malformed
                              SfsObject().set("_cmd", "getSecondHand").set("_err", 6)}) {             // refused
    click("btnDeal");
    answer(failure);
    EXPECT_EQ(status(), VideoPokerStatus::HOLD);
    EXPECT_FALSE(busy());
    EXPECT_TRUE(enabled("btnDeal"));
    EXPECT_EQ(view().cards[1], held) << "the held cards stay";
    EXPECT_TRUE(view().cards[3]);
  }
  click("btnDeal");
  const auto draws = requestsOf("getSecondHand");
  // Three failed attempts and the one that succeeds, with identical parameters.
  ASSERT_EQ(draws.size(), 4u);
  for (const auto& draw : draws) EXPECT_EQ(draw.params, (std::vector<std::string>{"41", "10,3,34"}));
  answer(secondHand(41, 999));
  run(1700);
  EXPECT_EQ(status(), VideoPokerStatus::NEW_GAME);
  EXPECT_EQ(view().cards[1], held);
}

// 17: the server has drawn the hand and does not say how. Asked again once; then the hand is given up.
TEST_F(MainVideoPokerTest, AHandTheServerHoldsIsAskedForAgainOnceNeverInALoop) {
  embeddedMachine();
  dealFirstHand();
  click("btnDeal");
  // The first 17 is answered with a repeat of the request and no press in between; the wait goes
  // on, so the player sees a single draw.
  answer(SfsObject().set("_cmd", "getSecondHand").set("_err", 17));
  EXPECT_EQ(requestsOf("getSecondHand").size(), 2u) << "asked again at once";
  EXPECT_TRUE(busy());
  answer(secondHand(41, 1004, 5));
  run(1700);
  EXPECT_EQ(status(), VideoPokerStatus::NEW_GAME);
  EXPECT_EQ(states.back(), 1004);

  click("btnDeal");
  run(800);  // the table clears, then the deal goes
  answer(firstHand(42, 1003));
  run(1600);
  click("btnDeal");
  answer(SfsObject().set("_cmd", "getSecondHand").set("_err", 17));
  answer(SfsObject().set("_cmd", "getSecondHand").set("_err", 17));
  // Two requests from the first hand and two from this one. The right to ask again is renewed for
  // each hand, and the second 17 uses it up.
  EXPECT_EQ(requestsOf("getSecondHand").size(), 4u);
  run(10000);
  EXPECT_EQ(requestsOf("getSecondHand").size(), 4u) << "no loop";
  EXPECT_EQ(status(), VideoPokerStatus::NEW_GAME);
  EXPECT_FALSE(busy());
  EXPECT_TRUE(enabled("btnDeal"));
  EXPECT_TRUE(enabled("btnBet"));
}

// Before the pay table there is no bet: a deal asks for nothing and switches nothing on.
TEST_F(MainVideoPokerTest, NothingIsDealtBeforeThePayTableAndADroppedDealLeavesDealOn) {
  auto user = std::make_shared<games::videopoker::model::entities::UserData>(
      nlohmann::json{{"userStateData", {{"fichas", 100}}}});
  VideoPokerNorvelDataModel::me().setUserData(user);
  machine = std::make_shared<NorvelVideoPoker>(services(), nullptr, kRoom, kRoomId);
  watch();
  stage->addChild(machine);
  run(200);
  ASSERT_EQ(ready, 1);
  machine->onAction("view-guide");  // the container's help button before it hands over its session
  // The machine has its images but no session, so the action must be dropped whole: no request, no
  // analytics event and no button switched on.
  machine->onAction("deal");
  EXPECT_FALSE(enabled("btnDeal")) << "not while loading";
  EXPECT_TRUE(server->requests.empty());
  EXPECT_TRUE(analytics().events.empty());
  EXPECT_FALSE(view().guide);

  openSession();
  machine->setExternalSfox(session);  // the session, but no pay table yet
  // Handing over the session sends requests of its own; they are cleared so that the check sees
  // just the deal.
  server->requests.clear();
  machine->onAction("deal");
  EXPECT_TRUE(requestsOf("getFirstHand").empty()) << "no bet position outside the ladder";
  EXPECT_FALSE(enabled("btnDeal"));

  stageInfo();
  EXPECT_TRUE(enabled("btnDeal"));
  // From here the proxy drops what it is asked to send. No answer will come to switch the button
  // on again, so the deal must not leave it off.
  answer(SfsObject().set("_cmd", "reportError"));  // the proxy counts itself not connected
  click("btnDeal");
  EXPECT_TRUE(enabled("btnDeal")) << "a dropped deal leaves deal on";
  EXPECT_TRUE(requestsOf("getFirstHand").empty());
}

TEST_F(MainVideoPokerTest, StandaloneItSignsInItselfAndChecksTheBetAgainstTheLoginBalance) {
  std::ofstream(scratch / "app" / "config.xml") << "<SmartFoxClient><ip>127.0.0.1</ip><port>9339</port>"
                                                   "<zone>videoPokerNorvelLobby</zone><room>VIDEO_POKER_1</room>"
                                                   "</SmartFoxClient>";
  server->loginAnswer =
      SfsObject()
          .set("_cmd", "loginReturn")
          .set("user", R"({"id":17,"userStateData":{"fichas":3,"tutorial":false},"userPerfil":{"nombre":"Ana"}})");
  MainVideoPoker::Parameters parameters{{"standalone", "true"}};
  // Marks the tutorial as passed, so that the machine goes straight to the bet.
  platform::store::LocalStore::getLocal(MainVideoPoker::STANDALONE_STORE).set("passed", 1);
  machine = std::make_shared<MainVideoPoker>(services(), true, nullptr, &parameters);
  watch();
  stage->addChild(machine);
  run(200);
  ASSERT_EQ(server->logins.size(), 1u);
  stageInfo();
  EXPECT_FALSE(busy());
  EXPECT_EQ(view().info()->txtDisplay()->text(), "PLACE YOUR BET");
  EXPECT_TRUE(bets.empty()) << "no bet signal for a machine on its own";

  click("btnBetMax");  // 5 credits with 3 in the purse
  // 5 credits against a balance of 3 fails in the machine itself, with code 14 and no request
  // sent.
  click("btnDeal");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].substr(0, 3), "14 ");
  EXPECT_TRUE(requestsOf("getFirstHand").empty());
  EXPECT_EQ(status(), VideoPokerStatus::BET);
  EXPECT_TRUE(enabled("btnDeal"));

  // The ladder stands at its top, so one press wraps to 1 credit, which 3 can cover, and the deal
  // goes out.
  click("btnBet");  // back to 1 credit
  click("btnDeal");
  EXPECT_EQ(requestsOf("getFirstHand").size(), 1u);
}

TEST_F(MainVideoPokerTest, TheRankingPicturesAreLookedUpAtTheConfiguredGraphAddress) {
  const std::string graph = "http://127.0.0.1:1/graph";  // nothing answers there
  rankedStandaloneMachine(graph);
  // The two places ask for different sizes of the same picture, one request each; a higher count
  // would mean a repeated lookup.
  EXPECT_EQ(std::ranges::count(recording.requested, graph + "/900/picture?type=small&redirect=false"), 1)
      << "the ranking button";
  EXPECT_EQ(std::ranges::count(recording.requested, graph + "/900/picture?type=large&redirect=false"), 1)
      << "the ranking list";
  // Gives the lookups time to fail before the picture is checked.
  run(200);
  ASSERT_TRUE(view().rankingList);
  EXPECT_EQ(view().rankingList->getItemAt(0)->picture(), "https://pictures.example/ana.jpg")
      << "a failed lookup keeps the server's picture";
}

TEST_F(MainVideoPokerTest, WithoutAGraphAddressNoPictureIsAskedFor) {
  rankedStandaloneMachine({});
  // The string is searched in the addresses of each kind of request, as the recording loader notes
  // text, binary and form requests in one list.
  EXPECT_TRUE(std::ranges::none_of(recording.requested, [](const std::string& url) {
    return url.find("/picture?") != std::string::npos;
  })) << "without the setting no picture is asked for";
  ASSERT_TRUE(view().rankingList);
  EXPECT_EQ(view().rankingList->getItemAt(0)->picture(), "https://pictures.example/ana.jpg");
}

TEST_F(MainVideoPokerTest, StandaloneALostConnectionEndsTheWaitAndReconnectPlaysOn) {
  standaloneMachine();
  stageInfo();
  click("btnDeal");
  ASSERT_EQ(requestsOf("getFirstHand").size(), 1u);
  // The connection drops while the deal is waiting for its answer. The wait must end by itself:
  // error 4 is shown, the hand returns to BET and the button works again.
  fake->hangUp("reset by peer");
  run();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].substr(0, 2), "4 ");
  EXPECT_EQ(status(), VideoPokerStatus::BET);
  EXPECT_FALSE(busy());
  EXPECT_TRUE(enabled("btnDeal"));

  machine->reconnect();  // the error pop-up's button
  run(200);
  // Reconnecting signs in anew, and the pay table must come once more before the deal can be
  // repeated.
  EXPECT_EQ(server->logins.size(), 2u);
  stageInfo();
  click("btnDeal");
  EXPECT_EQ(requestsOf("getFirstHand").size(), 2u);
}

// No server: the status line says the machine is connecting (not the card images' last percentage) until
// the attempts time out; a reconnect that fails as well ends in the error again.
TEST_F(MainVideoPokerTest, StandaloneWhileConnectingTheStatusSaysSoAndAFailedReconnectIsReportedAgain) {
  std::ofstream(scratch / "app" / "config.xml") << "<SmartFoxClient><ip>127.0.0.1</ip><port>9339</port>"
                                                   "<zone>videoPokerNorvelLobby</zone><room>VIDEO_POKER_1</room>"
                                                   "</SmartFoxClient>";
  // Refusing the connection, instead of leaving the login unanswered, makes the attempts
  // themselves run out.
  server->acceptTcp = false;
  MainVideoPoker::Parameters parameters{{"standalone", "true"}};
  machine = std::make_shared<MainVideoPoker>(services(), true, nullptr, &parameters);
  watch();
  stage->addChild(machine);
  run(200);
  ASSERT_TRUE(machine->gameview->cardShapes()->complete());
  EXPECT_EQ(statusLine(), "Connecting");
  // At 69.2 s the machine is still trying and has reported nothing; the error falls in the second
  // after that.
  run(69000);
  EXPECT_EQ(statusLine(), "Connecting");
  EXPECT_TRUE(errors.empty());
  run(1000);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].substr(0, 2), "4 ");
  EXPECT_NE(statusLine(), "Connecting");

  // The reconnect gets the full waiting time again, so the second error also needs up to 70 s.
  machine->reconnect();  // the error pop-up's button, the server still away
  EXPECT_EQ(statusLine(), "Connecting");
  run(70000);
  ASSERT_EQ(errors.size(), 2u) << "the failed reconnect ends in the error again";
  EXPECT_EQ(errors[1].substr(0, 2), "4 ");
}

// On its own the machine shows the server's errors itself: not a 17 it asks again about, only the one
// that makes it give the hand up.
TEST_F(MainVideoPokerTest, StandaloneAHandTheServerHoldsIsReportedOnlyWhenGivenUp) {
  platform::store::LocalStore::getLocal(MainVideoPoker::STANDALONE_STORE).set("passed", 1);
  standaloneMachine();
  stageInfo();
  dealFirstHand();
  click("btnDeal");
  answer(SfsObject().set("_cmd", "getSecondHand").set("_err", 17));
  // The streamed text is evaluated only when the check fails, so front() is not called on the
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  answer(SfsObject().set("_cmd", "getSecondHand").set("_err", 17));
  ASSERT_EQ(errors.size(), 1u);
  // The error shown for the hand given up starts with 2, not with the 17 the server sent.
  EXPECT_EQ(errors[0].substr(0, 2), "2 ");
  EXPECT_EQ(status(), VideoPokerStatus::NEW_GAME);
}

TEST_F(MainVideoPokerTest, WhatFailsToLoadIsShownAndRetriedOnReconnect) {
  // An application folder with nothing in it yet: no string table, no card images, no connection file.
  const fs::path app = scratch / "empty-app";
  fs::create_directories(app);
  platform::net::AppFolder::setPath(app);
  // A table read by an earlier test of this process stays read; then only the rest can fail.
  const std::size_t tableFailure = framework::language::LangParser::me().loaded() ? 0 : 1;
  MainVideoPoker::Parameters parameters{{"standalone", "true"}};
  machine = std::make_shared<MainVideoPoker>(services(), true, nullptr, &parameters);
  watch();
  stage->addChild(machine);
  run(200);
  // Without texts the screen is not built at all. Supplying the table and reconnecting gets past
  // this stage and lets the other two failures appear.
  if (tableFailure) {
    ASSERT_EQ(errors.size(), 1u) << "the string table";
    EXPECT_FALSE(machine->gameview);
    fs::create_directories(app / "lang");
    fs::copy_file(fs::path(VP_APP_DIR) / "lang/VIDEO_POKER_en.xml", app / "lang/VIDEO_POKER_en.xml");
    machine->reconnect();
    run(200);
  }
  ASSERT_TRUE(machine->gameview) << "the screen is built once the texts are in";
  run(10000);  // the card images are asked for again and again, the player is told once
  ASSERT_EQ(errors.size(), tableFailure + 2) << "the card images and the connection file";
  EXPECT_TRUE(server->logins.empty());

  fs::copy(fs::path(VP_APP_DIR) / "assets", app / "assets", fs::copy_options::recursive);
  std::ofstream(scratch / "app" / "config.xml") << "<SmartFoxClient><ip>127.0.0.1</ip><port>9339</port>"
                                                   "<zone>videoPokerNorvelLobby</zone><room>VIDEO_POKER_1</room>"
                                                   "</SmartFoxClient>";
  // One reconnect has to pick up both repairs, the images and the connection file, and add no
  // further error.
  machine->reconnect();
  run(3000);
  EXPECT_TRUE(view().cardShapes()->complete());
  EXPECT_EQ(server->logins.size(), 1u) << "the connection file is read again and the session opened";
  EXPECT_EQ(errors.size(), tableFailure + 2);
}

TEST_F(MainVideoPokerTest, InDevelopmentModeWithoutANameTheLoginBoxAsksForOne) {
  machine = std::make_shared<MainVideoPoker>(services(), false);
  // These are set after the machine is made and before it goes on the stage, which is when it
  // decides whether to show the login box.
  ConfigData::me().setValue("devel", "1");
  ConfigData::me().setValue("username", "");
  watch();
  stage->addChild(machine);
  run(200);
  ASSERT_TRUE(machine->loginBox);
  const auto first = machine->gameview;
  auto form = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(machine->loginBox->getChildAt(0));
  ASSERT_TRUE(form);
  // Each field is clicked first because typed text goes to the field that has the focus.
  clickAt(*platform::assets::child<platform::display::TextField>(*form, framework::login::MainLogin::TXT_USUARIO));
  stage->textInput("ana");
  clickAt(*platform::assets::child<platform::display::TextField>(*form, framework::login::MainLogin::TXT_PASSWORD));
  stage->textInput("s3cret-pw");
  clickAt(*platform::assets::child<platform::display::DisplayObject>(*form, framework::login::MainLogin::BTN_OK));

  EXPECT_FALSE(machine->loginBox);
  EXPECT_EQ(ConfigData::me().getValue("username").text(), "ana");
  EXPECT_EQ(ConfigData::me().getValue("password").text(), "s3cret-pw");
  ASSERT_TRUE(machine->gameview);
  EXPECT_NE(machine->gameview, first) << "the screen is built again";
  int views = 0;
  // The old screen has to be gone from the machine and the new one present exactly once, or two
  // screens would lie on top of each other.
  for (const auto& child : machine->children()) views += child == machine->gameview;
  EXPECT_EQ(machine->numChildren(), 1);
  EXPECT_EQ(views, 1);
  run(200);
  // Building the screen twice must not announce the machine twice.
  EXPECT_EQ(ready, 1);
  for (const auto& line : lines) EXPECT_EQ(line.find("s3cret-pw"), std::string::npos) << line;
}

// Contrast ratio of two colours by their relative luminance (1 to 21; large text reads well from 3).
double contrast(std::uint32_t a, std::uint32_t b) {
  const auto luminance = [](std::uint32_t rgb) {
    // Undoes the gamma curve of a colour channel scaled to 0 to 1, with a straight piece near
    // black; the channels are then weighted by how bright they look.
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(((rgb >> 16) & 255) / 255.0) + 0.7152 * linear(((rgb >> 8) & 255) / 255.0) +
           0.0722 * linear((rgb & 255) / 255.0);
  };
  const double la = luminance(a), lb = luminance(b);
  // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21, and
  // two equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(MainVideoPokerTest, TheDevelopmentCounterIsReadableOverTheMachine) {
  ConfigData::me().setValue("devel", "1");
  ConfigData::me().setValue("username", "tp_0");
  machine = std::make_shared<MainVideoPoker>(services(), false);
  stage->addChild(machine);
  run(200);
  ASSERT_TRUE(machine->gameview);
  std::shared_ptr<framework::tools::display::FPSCounter> counter;
  for (const auto& child : machine->gameview->children())
    if (auto c = std::dynamic_pointer_cast<framework::tools::display::FPSCounter>(child)) counter = c;
  // Fails if no counter is among the view's direct children; the loop above would otherwise leave
  // a null pointer.
  ASSERT_TRUE(counter);
  ASSERT_EQ(counter->numChildren(), 2);
  for (const auto& child : counter->children()) {
    auto field = std::dynamic_pointer_cast<platform::display::TextField>(child);
    ASSERT_TRUE(field);
    // The machine is dark: the counter brings its own background.
    EXPECT_TRUE(field->background()) << field->text();
    EXPECT_GE(contrast(field->textColor(), field->backgroundColor()), 3.0) << field->text();
  }
}

TEST_F(MainVideoPokerTest, ASecondDisposeChangesNothing) {
  embeddedMachine();
  machine->dispose();
  EXPECT_TRUE(view().disposed());
  machine->dispose();
  // The view still exists after dispose, so a press and a pay table can still reach it; neither
  // may cause a request or an error.
  click("btnDeal");
  stageInfo();
  EXPECT_TRUE(requestsOf("getFirstHand").empty());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
