// The controller's login road, its recovery from server errors and its purchases, on the virtual clock: the real
// controller, proxy, screens, asset library and string table, the game server played by a scripted
// server on a fake socket.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/platform/net/FakeLoader.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopoker/view/actions/VideoPokerCover.hpp"
#include "games/videopokercontainer/controller/VideoPokerNorvelController.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/shop/ShopControllerSmall.hpp"
#include "games/videopokercontainer/view/states/LoginState.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "platform/assets/Child.hpp"
#include "platform/browser/RecordingBrowser.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "platform/tween/Tweener.hpp"
#include "support/ProcessState.hpp"
#include "unit/framework/sfs/ScriptedServer.hpp"
#include "unit/games/videopokercontainer/controller/ContainerScreens.hpp"

namespace {

namespace fs = std::filesystem;
using framework::config::ConfigData;
using games::videopokercontainer::controller::VideoPokerNorvelController;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using games::videopokercontainer::view::VideoPokerContainerMainView;
using games::videopokercontainer::view::hud::HudState;
using games::videopokercontainer::view::states::LoginState;
using games::videopokercontainer::view::windows::VideoPokerAlertWindow;
using nlohmann::json;
using platform::sfs::protocol::SfsObject;

// The fixture gives this one key to both the code under test and the scripted server, which is how
// the server can decipher the login names that the tests compare.
constexpr const char* kKey = "8f3a1c5e7b9d02468ace13579bdf0246";
// settingsAsAtStartUp() feeds this text to the settings. Its zone is the same name that is later
// stored as zoneExtensionName, so the two have to change together.
constexpr const char* kConnectionFile =
    "<SmartFoxClient><ip>127.0.0.1</ip><port>9339</port><zone>videoPokerNorvelLobby</zone></SmartFoxClient>";
// The server clock stands exactly 5000 ms behind kWallClock, so a login must leave a
// timeDifference() of 5000. Both values are fixed, which keeps the result independent of the
// machine's own time.
constexpr std::int64_t kServerTime = 1700000000123;
constexpr std::int64_t kWallClock = 1700000005123;

// One entry of the unlockedStages list. The id also goes into the name and the extension name, so
// 2 gives "Stage 2" and "VIDEO_POKER_2". Phase, level and last access are the same for each stage,
// so the id is what tells them apart.
json stageItem(int id) {
  return json{{"stage",
               {{"idStage", id},
                {"nombre", "Stage " + std::to_string(id)},
                {"extensionName", "VIDEO_POKER_" + std::to_string(id)},
                {"fase", {{"idFase", 1}, {"nombre", "Zone"}}},
                {"nivelDesbloqueo", {{"nivel", 1}, {"puntosDesde", 0}, {"puntosHasta", 100}}}}},
              {"fechaUltimoAcceso", 1000}};
}

// A login the server accepts. The user, the stages and the costs travel as JSON text inside the
// message, hence the dump() calls. The stages go out as 3, 2, 1 with two costs for three stages,
// so a test can see both the reordering and the missing cost: stage 1 gets 100, stage 2 gets 200
// and stage 3 gets 0.
SfsObject loginAnswer(int id, const std::string& idFacebook = "") {
  const json user{{"id", id},
                  {"idFacebook", idFacebook},
                  {"userPerfil", {{"nombre", "Guest " + std::to_string(id)}}},
                  {"userStateData", {{"fichas", 10000}, {"tutorial", true}, {"tutorialDobleNada", false}}}};
  return SfsObject()
      .set("_cmd", "loginReturn")
      .set("user", user.dump())
      .set("serverDateTime", std::to_string(kServerTime))
      .set("unlockedStages", json::array({stageItem(3), stageItem(2), stageItem(1)}).dump())
      .set("costesPorTrayecto", "[100,200]");
}

// A refusal comes under the same command as an accepted login and differs by the user id -1 and
// the _err value. The 4 here is the server's own number: the tests expect a plain "error" window
// for it, not the "yes-no" window that the controller's code 4 opens.
SfsObject refusedLogin() {
  return SfsObject().set("_cmd", "loginReturn").set("user", R"({"id":-1})").set("_err", 4).set("serverDateTime", "0");
}

// Fixture for the whole road from the login screen to the lobby. SetUp() prepares settings,
// strings, socket and server but no controller, so a test can store ids or change the login answer
// before start() or signIn(). The members are declared in the order they depend on each other, the
// clock before the loop and the loop before the stage and tweener, because construction follows
// that order and destruction reverses it.
class LoginRoadTest : public ::testing::Test {
 protected:
  // The steps depend on each other: the data folder is set before anything is stored, the key
  // before any login is enciphered, and the transport has to exist before the scripted server is
  // built on it.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Each test gets its own folder, emptied first, so a guest or social id stored by an earlier
    // run cannot change which login is tried. Only the test's name goes into the path, so tests
    // built on this fixture need different names.
    scratch = fs::path(VP_BINARY_DIR) / "scratch" / "container-login-road" / info->name();
    fs::remove_all(scratch);
    platform::store::DataFolder::setPath(scratch / "data");
    // Trace lines are dropped unless VP_TRACE is set in the environment. A string_view need not
    // end in a null character, so the length is passed to the format explicitly.
    platform::runtime::Trace::setSink([](std::string_view line) {
      if (std::getenv("VP_TRACE")) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    });
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(kKey).ok());
    settingsAsAtStartUp();
    // The real English table is loaded because several tests compare window titles and texts word
    // for word. A changed wording in that file shows up here as a failure.
    auto& strings = framework::language::LangParser::me();
    std::ifstream in(fs::path(VP_SOURCE_DIR) / "assets/lang/VIDEO_POKER_en.xml");
    std::stringstream table;
    table << in.rdbuf();
    ASSERT_TRUE(strings.readTable(table.str()).ok());
    strings.setCurrentLanguage("en");
    // The factory takes ownership of the transport, and fake keeps a plain pointer to it so that a
    // test can hang up the connection.
    framework::sfs::SmartfoxFactory::init(loop.scheduler(), [this] {
      auto t = std::make_unique<fakes::sfs::FakeTransport>(loop.scheduler());
      fake = t.get();
      return t;
    });
    // The result is dropped on purpose: the call makes the factory run the lambda above, which
    // sets fake. Without it the next line would dereference a null pointer.
    framework::sfs::SmartfoxFactory::sfs();
    server = std::make_unique<testing_sfs::ScriptedServer>(*fake, kKey);
    server->loginAnswer = loginAnswer(17);
  }

  // The controller and proxy go first, since stop() still disconnects through the transport that
  // the server is attached to.
  void TearDown() override {
    stop();
    server.reset();
  }

  /** The settings as the shell and the start-up checks leave them, the connection file read. */
  static void settingsAsAtStartUp() {
    // Dropping the old settings first keeps values written during an earlier sign-in, such as the
    // username, out of the next pass of a test that loops.
    ConfigData::unload();
    auto& settings = ConfigData::me();
    ASSERT_TRUE(settings.readXML(kConnectionFile).ok());
    settings.setValue("platform", "android");
    settings.setValue("version", 111);
    settings.setValue("lang", "en");
    settings.setValue("zoneExtensionName", "videoPokerNorvelLobby");
  }

  /** A controller on the login screen, as the start-up checks leave it. */
  void start(bool androidRoot = false) {
    // The view is on the stage before the controller exists, and the controller is built on the
    // proxy and view, so this order is fixed. Entering "login" comes last, when both counters are
    // already listening and no signal from the login road can be missed.
    view = std::make_shared<VideoPokerContainerMainView>(*stage, tweener);
    stage->addChild(view);
    proxy = std::make_unique<VideoPokerNorvelController::Proxy>(loop.scheduler(), loader);
    VideoPokerNorvelController::Services s{loop, *library, loader, tweener, "http://web.test", {}, {}, {}, {}, {}, {}};
    s.storePages["android"] = "https://store.test/videopoker";
    s.browser = &browser;
    // Only with a root does the controller get something to call for a restart. Without it the
    // restart is handled in place, by going back to the login screen, and restarts stays at 0.
    if (androidRoot) s.resetApp = [this] { ++restarts; };
    s.wallClockMs = [] { return kWallClock; };
    controller = std::make_unique<VideoPokerNorvelController>(std::move(s), *proxy, view);
    controller->sigReady().add([this] { ++readies; });
    controller->sigShop().add([this] { ++shops; });
    controller->setState("login");
  }

  // Tests that loop call this between passes, and TearDown() calls it again, so each step copes
  // with a null pointer. The controller is destroyed before the proxy because it was built on a
  // reference to it.
  void stop() {
    if (proxy) proxy->disconnect();
    if (view) stage->removeChild(view.get());
    controller.reset();
    proxy.reset();
    view.reset();
  }

  // Moves virtual time in steps of 10 ms and finishes pending loads before each step, so timers
  // and loads can trigger one another as they would in real time. A length that is no multiple of
  // 10 is rounded up: run(15) advances 20 ms.
  void run(std::int64_t ms) {
    for (std::int64_t t = 0; t < ms; t += 10) {
      loader.finishAll();
      clock.advance(10);
    }
    // Loads asked for during the last step would otherwise still be pending when the test looks at
    // the result.
    loader.finishAll();
  }

  /** Start, the cached login after 2 s, and the lobby. */
  void signIn(bool androidRoot = false) {
    // Half a second more than the login's delay, which leaves time for the server's answer and the
    // change to the lobby.
    start(androidRoot);
    run(2500);
    ASSERT_EQ(controller->state(), "map-view") << alertTitle();
  }

  // An answered window still counts as long as it is on the stack. This is why some tests expect
  // two windows after pressing a button on the first, and why others remove the windows by hand
  // between passes.
  std::vector<std::shared_ptr<VideoPokerAlertWindow>> alertWindows() const {
    return containerscreens::alertWindows(*view);
  }
  std::string windowText(const char* field) const { return containerscreens::alertText(*view, field); }
  std::string alertTitle() const { return windowText(VideoPokerAlertWindow::TXT_TITLE); }

  // Needs at least one alert window, since the click goes to the last one in the list. The second
  // that follows lets the answer take effect, including a reconnection and its login.
  void press(const char* button) {
    containerscreens::press(*stage, *view, button);
    run(1000);
  }

  // Looks only at the view's direct children, so a cover nested deeper would not be found.
  bool covered() const {
    const auto& children = view->children();
    return std::any_of(children.begin(), children.end(), [](const auto& child) {
      return dynamic_cast<games::videopoker::view::actions::VideoPokerCover*>(child.get()) != nullptr;
    });
  }

  // Names come in the order of the attempts, so back() is the latest login. The prefix tells the
  // road: "an_" for a guest and "fb_" for a social account.
  std::vector<std::string> loginNames() const {
    std::vector<std::string> names;
    for (const auto& login : server->logins) names.push_back(server->decipher(login.name));
    return names;
  }
  int requestsOf(const std::string& command) const {
    int n = 0;
    for (const auto& r : server->requests) n += r.command == command;
    return n;
  }
  std::shared_ptr<LoginState> loginScreen() const { return containerscreens::loginScreen(view.get()); }

  fs::path scratch;
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop, 960, 640);
  platform::tween::Tweener tweener{loop};
  // Settings, strings, key and data model are reached through static calls and so outlive a single
  // fixture.
  testsupport::ProcessStateGuard processState;
  fakes::FakeLoader loader;
  // Not owned. It stays null until SetUp() makes the factory build the transport.
  fakes::sfs::FakeTransport* fake = nullptr;
  std::unique_ptr<testing_sfs::ScriptedServer> server;
  // A member initializer cannot use the ASSERT macros, which need a function returning void.
  // ADD_FAILURE records the loading error instead, and the pointer is left null.
  std::shared_ptr<platform::assets::AssetLibrary> library = [] {
    auto loaded = platform::assets::AssetLibrary::load(fs::path(VP_SOURCE_DIR) / "assets/ui", VP_APP_DIR);
    if (!loaded) ADD_FAILURE() << loaded.error().message;
    return loaded ? *loaded : nullptr;
  }();
  std::shared_ptr<VideoPokerContainerMainView> view;
  std::unique_ptr<VideoPokerNorvelController::Proxy> proxy;
  std::unique_ptr<VideoPokerNorvelController> controller;
  platform::browser::RecordingBrowser browser;
  // restarts counts calls for a fresh container, readies counts finished sign-ins and shops counts
  // requests to open the full shop. They run on through a test, so looping tests reset them or
  // compare differences.
  int restarts = 0, readies = 0, shops = 0;
};

// With no stored guest the login name is the bare prefix "an_". The answer's id 17 then becomes
// the stored text "17" and the username "an_17", which the next login can use.
TEST_F(LoginRoadTest, AFirstGuestSignsInKeepsTheLoginAnswerAndReachesTheSignedInScreen) {
  signIn();
  EXPECT_EQ(loginNames(), std::vector<std::string>{"an_"});
  auto& model = VideoPokerNorvelDataModel::me();
  EXPECT_EQ(model.getFromSO("tmp_uid").value_or(json()), json("17"));
  EXPECT_EQ(ConfigData::me().getValue("username").text(), "an_17") << "a guest's name, also for a later cached login";
  ASSERT_TRUE(model.userData());
  EXPECT_EQ(model.userData()->id(), 17);
  EXPECT_EQ(model.userData()->timeDifference(), kWallClock - kServerTime);
  ASSERT_TRUE(model.stageData());
  ASSERT_EQ(model.stageData()->length(), 3);
  EXPECT_EQ(model.stageData()->items().front()->id(), 1) << "oldest first";
  EXPECT_EQ(model.stageData()->getStageById(1)->travelPrize(), 100);
  EXPECT_EQ(model.stageData()->getStageById(2)->travelPrize(), 200);
  EXPECT_EQ(model.stageData()->getStageById(3)->travelPrize(), 0) << "no cost listed for it";
  EXPECT_TRUE(ConfigData::me().getValue("tutorial").toBool());
  EXPECT_EQ(requestsOf("getInAppPurchasePacks"), 1) << "the shop catalogue before the HUD";
  auto hud = std::dynamic_pointer_cast<HudState>(view->currentState());
  ASSERT_TRUE(hud);
  ASSERT_TRUE(hud->topBar());
  EXPECT_EQ(hud->topBar()->credits().target(), 10000);
  EXPECT_EQ(readies, 1);
  EXPECT_TRUE(alertWindows().empty());
}

// Three sign-ins happen on one fixture: the first, the one after the restart and the one after the
// logout. That is why readies ends at 3, and why each login name must be "an_17" although a social
// id is set in between.
TEST_F(LoginRoadTest, AStoredGuestSignsInAsItselfAlsoAfterARestartAndALogoutSignsInAsTheStoredGuest) {
  ASSERT_TRUE(VideoPokerNorvelDataModel::me().saveToSO("tmp_uid", "17"));
  signIn();
  EXPECT_EQ(VideoPokerNorvelDataModel::me().getFromSO("tmp_uid").value_or(json()), json("17"));
  // The connection-lost window's accept button restarts; outside Android the login screen signs in again.
  controller->onRestartApp();
  EXPECT_TRUE(alertWindows().empty()) << "the restart's own disconnect is no lost connection: " << alertTitle();
  run(2500);
  EXPECT_EQ(controller->state(), "map-view");
  EXPECT_EQ(loginNames(), (std::vector<std::string>{"an_17", "an_17"})) << "never down the social road";

  // Signed in with a social id (as a social login leaves it), the logout signs in as the stored guest.
  std::vector<bool> linked;
  controller->sigFBConnected().add([&linked](bool value) { linked.push_back(value); });
  ConfigData::me().setValue("idFacebook", "fb_100001");
  ConfigData::me().setValue("username", "fb_100001");  // as a start with a stored social id sets it
  controller->logoutFromFB();
  run(1000);
  EXPECT_EQ(linked, std::vector<bool>{false});
  EXPECT_EQ(loginNames().back(), "an_17");
  EXPECT_EQ(controller->state(), "map-view");
  EXPECT_EQ(readies, 3);
  EXPECT_TRUE(alertWindows().empty()) << alertTitle();
}

// The answer names user 99 while guest 17 is signed in. The new ids must go to tmp_id and fb_uid
// and leave tmp_uid alone, because the logout at the end takes its "an_17" from there.
TEST_F(LoginRoadTest, AnotherUsersSocialDataKeepTheStoredGuestIdApart) {
  ASSERT_TRUE(VideoPokerNorvelDataModel::me().saveToSO("tmp_uid", "17"));
  signIn();
  // The server names another user for this social account: his ids are kept under their own keys.
  proxy->sendMessage("updateFBData", {"100001", "", "", "", "token"});
  server->answer(SfsObject().set("_cmd", "updateFBData").set("_user", R"({"id":99,"idFacebook":"100001"})"));
  run(1000);
  auto& model = VideoPokerNorvelDataModel::me();
  EXPECT_EQ(model.getFromSO("tmp_id").value_or(json()), json("an_99"));
  EXPECT_EQ(model.getFromSO("fb_uid").value_or(json()), json("100001"));
  EXPECT_EQ(model.getFromSO("tmp_uid").value_or(json()), json("17")) << "the device's guest stays";
  EXPECT_EQ(loginNames().back(), "fb_100001");
  controller->logoutFromFB();
  run(1000);
  EXPECT_EQ(loginNames().back(), "an_17");
}

// Listeners added again on each attempt would multiply the windows, the catalogue requests and the
// ready signals. Two refusals followed by a success make such a repeat visible in the counts.
TEST_F(LoginRoadTest, EveryLoginAttemptArmsTheSameListenersOnce) {
  server->loginAnswer = refusedLogin();
  start();
  run(2500);
  for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
    // The window of the first refusal is still on the stack after its answer, so the expected
    // count follows the attempt: 1, then 2.
    ASSERT_EQ(alertWindows().size(), attempt) << "one window per refusal";
    press(VideoPokerAlertWindow::BTN_YES);
    // Changed before the second retry is sent, so that the retry succeeds. The logins add up to
    // the automatic one plus two retries, which makes 3.
    if (attempt == 2) server->loginAnswer = loginAnswer(17);
    controller->onLoginOption(LoginState::TYPE_ANONYMOUS);
    run(1000);
  }
  EXPECT_EQ(loginNames().size(), 3u);
  EXPECT_EQ(controller->state(), "map-view");
  EXPECT_EQ(readies, 1);
  EXPECT_EQ(requestsOf("getInAppPurchasePacks"), 1);
  server->answer(SfsObject().set("_cmd", "getTimeBonus").set("_err", 3));
  run(1000);
  EXPECT_EQ(alertWindows().size(), 1u) << "one window per error";
}

TEST_F(LoginRoadTest, ARefusedLoginOrAnUnreadableConnectionFileEndsInAWindowWhoseAnswerLetsThePlayerTryAgain) {
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused login" : "connection file");
    // Both passes share one fixture and one server, so controller, settings and recorded logins
    // are reset before each.
    stop();
    settingsAsAtStartUp();
    server->logins.clear();
    if (refused)
      server->loginAnswer = refusedLogin();
    else
      ConfigData::unload();  // the connection file is still to be read, and cannot be
    start();
    run(2500);
    ASSERT_EQ(alertWindows().size(), 1u);
    EXPECT_EQ(alertWindows()[0]->type(), "error");
    EXPECT_EQ(alertTitle(), refused ? "Error" : VideoPokerNorvelController::CONFIG_ERROR_TITLE);
    EXPECT_EQ(controller->state(), "login");
    press(VideoPokerAlertWindow::BTN_YES);
    EXPECT_FALSE(covered());
    auto login = loginScreen();
    ASSERT_TRUE(login);
    EXPECT_TRUE(platform::assets::child<platform::display::Sprite>(login->window(), "btnFacebook")->visible())
        << "the window takes a click again";
    // A click beside the social button signs in as a guest three seconds later.
    settingsAsAtStartUp();
    server->loginAnswer = loginAnswer(17);
    containerscreens::clickOn(*stage,
                              *platform::assets::child<platform::display::DisplayObject>(login->window(), "label"));
    // Must exceed the three seconds between the click and the guest login.
    run(3500);
    EXPECT_EQ(controller->state(), "map-view");
  }
}

// A stored social id takes precedence over the guest road at the start. The username is set at
// once, but no login may reach the server; the player gets a window and can still choose to play
// as a guest.
TEST_F(LoginRoadTest, ASocialLoginIsRefusedPlainlyAndTheGuestRoadStaysOpen) {
  ASSERT_TRUE(VideoPokerNorvelDataModel::me().saveToSO("fb_uid", "100001"));
  start();
  EXPECT_EQ(ConfigData::me().getValue("username").text(), "fb_100001");
  run(2500);
  EXPECT_TRUE(server->logins.empty());
  ASSERT_EQ(alertWindows().size(), 1u);
  EXPECT_EQ(alertTitle(), "Facebook error");
  ASSERT_TRUE(loginScreen());
  EXPECT_TRUE(platform::assets::child<platform::display::Sprite>(loginScreen()->window(), "btnFacebook")->visible());
  press(VideoPokerAlertWindow::BTN_YES);
  EXPECT_FALSE(covered());
}

// The menu's social button waits after its click until the link state comes: a failed login tells it too.
TEST_F(LoginRoadTest, ASocialLoginThatFailsFromTheHudTellsTheUnchangedLinkState) {
  signIn();
  std::vector<bool> linked;
  controller->sigFBConnected().add([&linked](bool value) { linked.push_back(value); });
  controller->handleFBConn();
  run(100);
  EXPECT_EQ(linked, std::vector<bool>{false});
  EXPECT_EQ(alertTitle(), "Facebook error");
}

// Walks through each code with the button pressed, since the same window can lead to different
// recoveries: for code 4 "No" reconnects, while "Yes" and the close button both restart.
TEST_F(LoginRoadTest, EachCodesWindowLeadsToItsRecovery) {
  struct Case {
    int code;
    const char* type;
    const char* button;
    const char* recovery;  // "none", "shop", "reconnect", "restart", "store"
  };
  const std::vector<Case> cases{
      {9, "error", "btnYes", "shop"},       {4, "yes-no", "btnNo", "reconnect"}, {4, "yes-no", "btnYes", "restart"},
      {4, "yes-no", "btnClose", "restart"}, {5, "error", "btnYes", "none"},      {99, "error", "btnYes", "store"},
      {61, "error", "btnClose", "none"},    {2, "error", "btnYes", "none"},      {1, "error", "btnClose", "none"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.button);
    // Every pass begins with a fresh sign-in and cleared records. The counts below rely on this:
    // one login means nothing further happened, two mean the player was signed in again.
    stop();
    settingsAsAtStartUp();
    browser.clear();
    server->logins.clear();
    shops = 0;
    signIn();
    // A lost connection comes from the proxy, every other code as another owner hands it over.
    if (c.code == 4)
      fake->hangUp("gone");
    else
      controller->handleError(c.code, "Title " + std::to_string(c.code), "Text");
    run(500);
    ASSERT_EQ(alertWindows().size(), 1u);
    EXPECT_EQ(alertWindows()[0]->type(), c.type);
    EXPECT_EQ(alertTitle(), c.code == 4 ? "Notice" : "Title " + std::to_string(c.code));
    EXPECT_TRUE(covered());
    press(c.button);
    const std::string recovery = c.recovery;
    EXPECT_EQ(covered(), recovery == "store") << "the cover stays only behind the update";
    EXPECT_EQ(shops, recovery == "shop" ? 1 : 0);
    EXPECT_EQ(browser.opened().size(), recovery == "store" ? 1u : 0u);
    // The two recoveries differ in time. A reconnection has already signed in within the second
    // that press() runs, while a restart is still on the login screen then and needs the delay of
    // the cached login.
    if (recovery == "reconnect") {
      EXPECT_EQ(server->logins.size(), 2u) << "signed in again at once";
      EXPECT_EQ(controller->state(), "map-view");
    } else if (recovery == "restart") {
      EXPECT_EQ(controller->state(), "login");
      run(2500);
      EXPECT_EQ(server->logins.size(), 2u);
      EXPECT_EQ(controller->state(), "map-view");
      EXPECT_TRUE(alertWindows().empty()) << "no connection-lost window for the restart's disconnect";
    } else {
      EXPECT_EQ(server->logins.size(), 1u);
      EXPECT_EQ(controller->state(), "map-view");
    }
  }
}

// With a root present the controller hands the restart over and does not sign in again itself. The
// connection must be closed by then, without the window that a lost connection opens.
TEST_F(LoginRoadTest, OnAndroidTheRestartAsksTheRootForAFreshContainerWithoutAConnectionLostWindow) {
  signIn(true);
  controller->onRestartApp();
  run(100);
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(proxy->connected());
  EXPECT_TRUE(alertWindows().empty());
}

TEST_F(LoginRoadTest, ServerErrorsAreMappedExplicitlyAndAChargeIsShownAsSuccessInThePlayersLanguage) {
  signIn();
  // The controller's own code 9 leads to the shop, so passing the server's number through
  // unchanged would open it here. The window must be a plain error and shops must stay at 0.
  server->answer(SfsObject().set("_cmd", "getRanking").set("_err", 9));  // the server's ROOM_DOESNT_EXIST
  run(500);
  ASSERT_EQ(alertWindows().size(), 1u);
  EXPECT_EQ(alertWindows()[0]->type(), "error");
  press(VideoPokerAlertWindow::BTN_YES);
  EXPECT_EQ(shops, 0) << "a missing room opens no shop";

  server->answer(SfsObject()
                     .set("_cmd", "paymentUpdated")
                     .set("_fichas", "500")
                     .set("_actionType", "charge")
                     .set("_user", R"({"fichas":10500})"));
  run(500);
  // The answered error window is still on the stack, so the success window is the second and is
  // read with back().
  ASSERT_EQ(alertWindows().size(), 2u);
  EXPECT_EQ(alertWindows().back()->type(), "success");
  EXPECT_EQ(alertTitle(), "Purchase completed");
  EXPECT_EQ(windowText(VideoPokerAlertWindow::TXT_CONTENT),
            "500 credits have been added to your account. Thank you for your purchase.");
}

TEST_F(LoginRoadTest, ALostConnectionReconnectsOnCancelAndAnErrorBeforeTheNextLoginStillShows) {
  signIn();
  fake->hangUp("gone");
  run(500);
  ASSERT_EQ(alertWindows().size(), 1u);
  EXPECT_EQ(alertWindows()[0]->type(), "yes-no");
  EXPECT_EQ(alertTitle(), "Notice");
  // Set before the button is pressed, because the reconnection logs in during press() and would
  // otherwise still get the accepting answer.
  server->loginAnswer = refusedLogin();
  press(VideoPokerAlertWindow::BTN_NO);
  run(500);
  EXPECT_EQ(server->logins.size(), 2u);
  ASSERT_EQ(alertWindows().size(), 2u) << "the refused re-login is told";
  EXPECT_EQ(alertWindows().back()->type(), "error");
}

}  // namespace

// ---- purchases ------------------------------------------------------------------------------------

namespace purchases {

using games::videopoker::model::serverdata::ShopData;

// One item of each type: 2 is type 1, 7 is type 2 and 31 is type 3. The completion test depends on
// this spread, and the small shop test expects 31 as its offer.
constexpr const char* kCatalogue =
    "<shop><item id=\"2\" type=\"1\" nameId=\"videopoker.chips2\"><quantity>5500</quantity><prize_tag>4,99 "
    "€</prize_tag>"
    "<sale>10</sale></item><item id=\"7\" type=\"2\" nameId=\"videopoker.unlock2\"><quantity>0</quantity>"
    "<prize_tag>1,99 €</prize_tag><sale/></item><item id=\"31\" type=\"3\" nameId=\"videopoker.dailyoffer\">"
    "<quantity>1500</quantity><prize_tag>0,99 €</prize_tag><sale>50</sale></item></shop>";

// Starts each purchase test in the lobby as guest 17. The catalogue is parsed after the sign-in
// because the login road asks for a catalogue of its own, and the tests need this one in place.
class PurchasesTest : public LoginRoadTest {
 protected:
  void SetUp() override {
    LoginRoadTest::SetUp();
    signIn();
    ASSERT_TRUE(ShopData::parse(kCatalogue));
  }
  // ShopData keeps the chosen item and its id in two separate static values, so both are set. They
  // survive from one pass to the next until something overwrites them.
  void select(int id) {
    ShopData::setItemData(ShopData::getItemById(id));
    ShopData::itemId = id;
  }
  std::vector<std::vector<std::string>> sent(const std::string& command) const {
    std::vector<std::vector<std::string>> found;
    for (const auto& r : server->requests)
      if (r.command == command) found.push_back(r.params);
    return found;
  }
  bool successShown() const {
    const auto windows = alertWindows();
    return std::any_of(windows.begin(), windows.end(), [](const auto& w) { return w->type() == "success"; });
  }
};

// The web road sends purchasePack to the game server, the three mobile platforms raise the store's
// buy signal, and desktop does neither. Each pass checks both counts, so a road that did both
// would fail.
TEST_F(PurchasesTest, EachRoadBuysItsWay) {
  const struct {
    const char* platform;
    int storeBuys;
    std::size_t purchasePacks;
  } roads[] = {{"web", 0, 1}, {"android", 1, 0}, {"ios", 1, 0}, {"ipad", 1, 0}, {"desktop", 0, 0}};
  for (const auto& road : roads) {
    server->requests.clear();
    ShopData::platform = road.platform;
    int storeBuys = 0;
    // The listener writes to a counter local to this pass, so it has to be removed before the pass
    // ends.
    const auto listener = ShopData::buy.add([&storeBuys] { ++storeBuys; });
    select(2);
    controller->buyItem(2);
    run(100);
    ShopData::buy.remove(listener);
    EXPECT_EQ(storeBuys, road.storeBuys) << road.platform;
    ASSERT_EQ(sent("purchasePack").size(), road.purchasePacks) << road.platform;
    if (road.purchasePacks) {
      EXPECT_EQ(sent("purchasePack")[0], (std::vector<std::string>{"2", "EUR"}));
    }
  }
  // However often a store purchase is asked for, one failure listener answers its failure.
  ShopData::platform = "android";
  controller->buyItem(2);
  controller->buyItem(2);
  ShopData::error.dispatch({"android", "", "videopoker.chips2", "declined"});
  ShopData::error.dispatch({"android", "", "videopoker.chips2", "declined"});
  run(100);
  // Two purchases and two failures must give one message: the second request adds no further
  // listener, and the first failure uses up the one there is.
  EXPECT_EQ(sent("purchaseError").size(), 1u);
}

// A completed purchase is passed to the server unchanged, but the player sees success only once
// the credit arrives. In these cases only item 2, of type 1, then shows the window and opens the
// shop; items 7 and 31 are reported without either.
TEST_F(PurchasesTest, ACompletionIsToldToTheServerAndReportedWithThePlainRecord) {
  const std::vector<std::string> record{"android", "token-1", "videopoker.chips2",
                                        R"({"purchaseData":"{}","signature":"c2ln"})", "2"};
  const struct {
    int selected;  // -1: none
    bool successAfterCredit;
    bool completed;
  } cases[] = {{2, true, true}, {7, false, true}, {31, false, true}, {-1, false, false}};
  for (const auto& c : cases) {
    server->requests.clear();
    loader.requested.clear();
    loader.posted.clear();
    while (!alertWindows().empty()) view->remove(alertWindows().back().get());
    // Clears the choice of the previous pass, so the case with -1 really runs with nothing
    // selected. The completion then counts as an error, and the server gets the platform, the user
    // id 17 and the product instead of the full record.
    ShopData::setItemData({});
    if (c.selected > 0) select(c.selected);
    controller->buyCompleted(record);
    run(100);
    const std::string which = "item " + std::to_string(c.selected);
    ASSERT_EQ(sent("purchaseCompleted").size(), c.completed ? 1u : 0u) << which;
    if (c.completed) {
      EXPECT_EQ(sent("purchaseCompleted")[0], record) << which;
    } else {
      EXPECT_EQ(sent("purchaseError"), (std::vector<std::vector<std::string>>{{"android", "17", "videopoker.chips2"}}));
    }
    EXPECT_FALSE(successShown()) << which << ": nothing is shown before the server credits it";

    ASSERT_EQ(loader.posted.size(), 1u) << which;
    // The web report carries the record's five fields under their positions "0" to "4", next to
    // the username, the platform and an error flag that is "true" only for the pass without a
    // selected item.
    const platform::net::FormFields expected{
        {"user", "an_17"}, {"platform", "android"}, {"error", c.completed ? "false" : "true"},
        {"0", record[0]},  {"1", record[1]},        {"2", record[2]},
        {"3", record[3]},  {"4", record[4]}};
    EXPECT_EQ(loader.posted[0], expected) << which;
    EXPECT_EQ(loader.requested.back(), "http://web.test/tombolix/checkPaymentError.php");

    // shops is not reset between passes, so the check uses the difference.
    const int shopsBefore = shops;
    ShopData::credited.dispatch();
    run(100);
    EXPECT_EQ(successShown(), c.successAfterCredit) << which;
    EXPECT_EQ(shops - shopsBefore, c.successAfterCredit ? 1 : 0) << which;
  }
}

// The order of the two signals is the point: the refusal must drop the waiting success, or the
// credit of a later purchase would announce this one.
TEST_F(PurchasesTest, ARefusedCreditShowsNoSuccess) {
  select(2);
  controller->buyCompleted({"android", "t", "videopoker.chips2", "{}", "2"});
  ShopData::creditRefused.dispatch();
  ShopData::credited.dispatch();  // a later purchase's credit
  run(100);
  EXPECT_FALSE(successShown());
}

// The text to show is the last field in records of three or four fields. An empty text or an empty
// record gives the general message, and the record of two fields is a cancel that shows nothing.
// The server still receives every record as it came, the cancel and the empty one included.
TEST_F(PurchasesTest, AFailureShowsItsErrorTextACancelNothingAndNeverAProductOrReceipt) {
  const struct {
    std::vector<std::string> record;
    const char* shown;  // nullptr: no alert
  } cases[] = {
      {{"1383001", "", "Your card was declined"}, "Your card was declined"},
      {{"ios", "tx-1", "videopoker.chips2", "Payment not allowed"}, "Payment not allowed"},
      {{"android", "", "videopoker.chips2", ""}, "The purchase could not be completed. Please try again."},
      {{"ios", "tx-1"}, nullptr},
      {{}, "The purchase could not be completed. Please try again."},
  };
  for (const auto& c : cases) {
    server->requests.clear();
    loader.posted.clear();
    while (!alertWindows().empty()) view->remove(alertWindows().back().get());
    controller->buyError(c.record);
    run(100);
    const std::string which = c.record.empty() ? "[]" : c.record[0];
    if (c.shown) {
      ASSERT_EQ(alertWindows().size(), 1u) << which;
      EXPECT_EQ(alertTitle(), "Purchase failed") << which;
      EXPECT_EQ(windowText(VideoPokerAlertWindow::TXT_CONTENT), c.shown) << which;
    } else {
      EXPECT_TRUE(alertWindows().empty()) << which << ": a cancel is no error";
    }
    EXPECT_EQ(sent("purchaseError"), (std::vector<std::vector<std::string>>{c.record})) << which;
    EXPECT_TRUE(loader.posted.empty()) << which << ": failures are not reported to the web host";
  }
}

// Returns null when the small shop is not on the stack, so the test can use it to check both that
// the window opened and that it closed.
std::shared_ptr<games::videopokercontainer::view::shop::ShopControllerSmall> smallShop(
    const VideoPokerContainerMainView& view) {
  for (const auto& state : view.states())
    if (auto shop = std::dynamic_pointer_cast<games::videopokercontainer::view::shop::ShopControllerSmall>(state))
      return shop;
  return nullptr;
}

// Code 14 opens the small shop in place of an alert. Each of its three buttons closes it and lifts
// the cover, and they differ in what follows: the full shop, nothing, or a video.
TEST_F(PurchasesTest, OutOfChipsTheSmallShopOffersItsPackTheFullShopAndFreeChips) {
  int videos = 0;
  VideoPokerNorvelController::sigAdInterstial->add([&videos] { ++videos; });
  const struct {
    const char* button;
    int shops;
    int videos;
  } answers[] = {{"btnShop", 1, 0}, {"btnClose", 0, 0}, {"btnFreeChips", 0, 1}};
  for (const auto& answer : answers) {
    // Both counters start again for each button, so the expected values are those of a single
    // click.
    shops = videos = 0;
    controller->handleError(14, "Title", "Text");
    run(500);
    auto shop = smallShop(*view);
    ASSERT_TRUE(shop) << answer.button;
    EXPECT_TRUE(alertWindows().empty()) << "the shop, not an alert";
    EXPECT_TRUE(covered());
    ASSERT_TRUE(shop->offer());
    EXPECT_EQ(shop->offer()->id(), 31) << "the daily offer";
    containerscreens::clickOn(*stage,
                              *platform::assets::child<platform::display::Sprite>(
                                  std::dynamic_pointer_cast<platform::display::Sprite>(shop->view()), answer.button));
    run(500);
    EXPECT_FALSE(smallShop(*view)) << answer.button;
    EXPECT_FALSE(covered()) << answer.button;
    EXPECT_EQ(shops, answer.shops) << answer.button;
    EXPECT_EQ(videos, answer.videos) << answer.button;
  }
  // A click on the offer selects it and buys it on the platform's road.
  ShopData::platform = "web";
  server->requests.clear();
  controller->handleError(14, "Title", "Text");
  run(500);
  // Nothing was selected beforehand in this test, so the item id 31 and the purchase message can
  // only come from this click.
  containerscreens::clickOn(*stage, *smallShop(*view)->offer()->clip());
  run(100);
  EXPECT_EQ(ShopData::itemId, 31);
  EXPECT_EQ(sent("purchasePack"), (std::vector<std::vector<std::string>>{{"31", "EUR"}}));
  EXPECT_TRUE(smallShop(*view)) << "the window stays open";
}

}  // namespace purchases
