// The container's start-up on the virtual clock: the load screen, the string table, the status and
// version checks against a web host played by a fake loader, the alerts they end in, the login screen
// and its login choices. The real asset library and string tables.

#include "games/videopokercontainer/controller/VideoPokerNorvelController.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/platform/net/FakeLoader.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxStatus.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/states/LoadState.hpp"
#include "games/videopokercontainer/view/states/LoginState.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "platform/assets/Child.hpp"
#include "platform/browser/RecordingBrowser.hpp"
#include "platform/display/Stage.hpp"
#include "platform/native/ScriptedNativeAlert.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "platform/tween/Tweener.hpp"
#include "support/ProcessState.hpp"
#include "unit/games/videopokercontainer/controller/ContainerScreens.hpp"

namespace {

namespace fs = std::filesystem;
using framework::config::ConfigData;
using games::videopokercontainer::controller::VideoPokerNorvelController;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using games::videopokercontainer::view::VideoPokerContainerMainView;
using games::videopokercontainer::view::states::LoadState;
using games::videopokercontainer::view::states::LoginState;
using games::videopokercontainer::view::windows::VideoPokerAlertWindow;

// Runs the container controller from its "main-load" state against canned files and checks where
// it ends: its state, the alert windows in the view, the native alerts, and the addresses it asked
// for. A test changes the settings and serves files first, then calls start(), then moves virtual
// time with run(), which also completes the fetches. The settings, model, string table and local
// stores are process-wide, so a test that loops over cases calls fresh() before each start-up.
// Requests, alerts, opened pages and restarts are recorded by fakes that the fixture owns.
constexpr const char* kHost = "http://web.test";
// The loader is asked by exact address, so this must equal what the controller builds from the
// host it is given; a difference would look like a file that is not served.
const std::string kFolder = std::string(kHost) + "/tombolix/videopoker/vendrake/shared/";

// A file that cannot be opened gives an empty string and no failure here, so a missing string
// table shows up only in a later expectation.
std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Each test has its own folder, emptied first, so no store saved by another test or an earlier
    // run can change the login name or the session.
    scratch = fs::path(VP_BINARY_DIR) / "scratch" / "container-start-up" / info->name();
    fs::remove_all(scratch);
    platform::store::DataFolder::setPath(scratch / "data");
    platform::runtime::Trace::setSink([this](std::string_view line) { lines.emplace_back(line); });
    fresh();
  }

  void TearDown() override { stopController(); }

  /** A first start of the process: fresh settings, model, string tables and local stores. */
  void fresh() {
    // The old controller goes first: it was handed the loader that is destroyed further down when
    // a new one takes its place.
    stopController();
    processState.restartProgram();
    ConfigData::me().setValue("platform", "android");
    // The running version in these tests. A served "0111" or " 111 " matches it, while 100, 110
    // and 112 all lead to the update alert, so a lower number is refused as well as a higher one.
    ConfigData::me().setValue("version", 111);
    ConfigData::me().setValue("lang", "en");
    loader = std::make_unique<fakes::FakeLoader>();
    for (const char* lang : {"en", "es"})
      loader->answer(std::string("lang/VIDEO_POKER_") + lang + ".xml",
                     readFile(fs::path(VP_SOURCE_DIR) / "assets/lang" / (std::string("VIDEO_POKER_") + lang + ".xml")));
    // The status object is process-wide and holds the loader's address, so it must be given the
    // new one each time. The native alerts are not renewed: what they have shown adds up over the
    // cases of one test.
    framework::sfs::SmartfoxStatus::me().useServices(loader.get(), &alerts);
    restarts = 0;
    browser.clear();
  }

  void stopController() {
    // On the first call there is no view yet, and resetting the empty pointers does nothing. Later
    // the view leaves the stage first, then the controller goes before the proxy it was built
    // with.
    if (view) stage->removeChild(view.get());
    controller.reset();
    proxy.reset();
    view.reset();
  }

  VideoPokerNorvelController::Services services(bool androidRoot = false) {
    // The fields are filled by position, so a field added to or moved in Services must be matched
    // here; the ones a test needs are set by name below.
    VideoPokerNorvelController::Services s{loop, *library, *loader, tweener, kHost, {}, {}, {}, {}, {}, {}};
    s.storePages["android"] = "https://store.test/videopoker";
    s.browser = &browser;
    // Without this callback the controller carries out a restart itself and goes to the login
    // screen; with it, the restart is handed over and counted.
    if (androidRoot) s.resetApp = [this] { ++restarts; };
    return s;
  }

  void start(bool androidRoot = false) {
    view = std::make_shared<VideoPokerContainerMainView>(*stage, tweener);
    stage->addChild(view);
    proxy = std::make_unique<VideoPokerNorvelController::Proxy>(loop.scheduler(), *loader);
    controller = std::make_unique<VideoPokerNorvelController>(services(androidRoot), *proxy, view);
    // Start-up work begins inside this call chain, not at the first tick: the login name can be
    // read from the settings as soon as start() returns.
    controller->setState("main-load");
  }

  /** Lets the loop run for ms, completing every fetch under way at each step. */
  void run(std::int64_t ms) {
    // Time moves in steps of 10 ms, so other values round up: run(25) advances 30 ms. A fetch
    // begun by a timer in one step completes at the start of the next, and the call after the loop
    // completes those begun in the last step.
    for (std::int64_t t = 0; t < ms; t += 10) {
      loader->finishAll();
      clock.advance(10);
    }
    loader->finishAll();
  }

  /** The status and version files the web host serves; none: not served. */
  void serve(std::optional<std::string> status, std::optional<std::string> version,
             const std::string& file = "version_android.txt") {
    // An absent value leaves the address without an answer, so the fetch fails, while "" is a file
    // that arrives empty. The two end differently: an empty status means maintenance, a missing
    // one a connection error. Call this after fresh(), which replaces the loader and its answers.
    if (status) loader->answer(kFolder + "status.txt", *status);
    if (version) loader->answer(kFolder + file, *version);
  }

  std::vector<std::shared_ptr<VideoPokerAlertWindow>> alertWindows() const {
    return containerscreens::alertWindows(*view);
  }
  std::string alertTitle() const { return containerscreens::alertText(*view, VideoPokerAlertWindow::TXT_TITLE); }
  std::string alertText() const { return containerscreens::alertText(*view, VideoPokerAlertWindow::TXT_CONTENT); }

  int requests(const std::string& location) const {
    // Counts exact matches since the last fresh(). Files of the web host are listed by full
    // address, string tables by their relative path.
    return int(std::count(loader->requested.begin(), loader->requested.end(), location));
  }

  void clickOn(const platform::display::DisplayObject& target) { containerscreens::clickOn(*stage, target); }

  std::shared_ptr<LoginState> loginScreen() const { return containerscreens::loginScreen(view.get()); }

  fs::path scratch;
  // The order of these members matters: the loop is built on the clock, and the stage, the tweener
  // and the native alerts on the loop.
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop, 960, 640);
  platform::tween::Tweener tweener{loop};
  testsupport::ProcessStateGuard processState;
  std::unique_ptr<fakes::FakeLoader> loader;
  platform::native::ScriptedNativeAlert alerts{loop};
  // A failed load is recorded with ADD_FAILURE because the ASSERT macros cannot be used in a
  // function that returns a value. The library is loaded once per test and kept across fresh().
  std::shared_ptr<platform::assets::AssetLibrary> library = [] {
    auto loaded = platform::assets::AssetLibrary::load(fs::path(VP_SOURCE_DIR) / "assets/ui", VP_APP_DIR);
    if (!loaded) ADD_FAILURE() << loaded.error().message;
    return loaded ? *loaded : nullptr;
  }();
  std::shared_ptr<VideoPokerContainerMainView> view;
  // Declared before the controller, so it is destroyed after it.
  std::unique_ptr<VideoPokerNorvelController::Proxy> proxy;
  std::unique_ptr<VideoPokerNorvelController> controller;
  std::vector<std::string> lines;
  platform::browser::RecordingBrowser browser;
  int restarts = 0;
};

TEST_F(StartUpTest, TheStatusAndVersionFilesDecideWhereTheStartUpGoes) {
  struct Case {
    const char* status;
    const char* version;
    const char* ends;  // "login", "maintenance" or "update"
  };
  // The status must be 1, line ends aside; empty, 0, 2 or a word means maintenance. The version
  // must equal 111 whatever its leading zeros or blanks, so "1.1.1" and an empty file ask for an
  // update.
  const std::vector<Case> cases{{"1\n", "111", "login"},     {"1", "0111", "login"},       {"1", " 111 ", "login"},
                                {"1\r\n", "111\n", "login"}, {"", "111", "maintenance"},   {"0", "111", "maintenance"},
                                {"2", "111", "maintenance"}, {"up", "111", "maintenance"}, {"1", "1.1.1", "update"},
                                {"1", "", "update"},         {"1", "112", "update"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("status \"") + c.status + "\", version \"" + c.version + "\"");
    fresh();
    serve(c.status, c.version);
    start();
    EXPECT_TRUE(std::dynamic_pointer_cast<LoadState>(view->currentState())) << "the load screen first";
    run(1500);
    const std::string ends = c.ends;
    // Both refusals leave the controller in its load state, with the alert window over it.
    EXPECT_EQ(controller->state(), ends == "login" ? "login" : "main-load");
    // The status is judged first: a host under maintenance is never asked for its version.
    EXPECT_EQ(requests(kFolder + "version_android.txt"), ends == "maintenance" ? 0 : 1);
    if (ends == "login") {
      EXPECT_TRUE(loginScreen());
      EXPECT_TRUE(alertWindows().empty());
    } else if (ends == "maintenance") {
      EXPECT_EQ(alertTitle(), "Maintenance");
      EXPECT_EQ(alertWindows().back()->type(), "error");
    } else {
      EXPECT_EQ(alertTitle(), "Update required");
      EXPECT_NE(alertText().find("Google Play"), std::string::npos) << alertText();
    }
    // A file that arrives but refuses the start ends in one of the game's own windows; the native
    // alert is for files that cannot be fetched. Since the list is not cleared between cases, this
    // covers the earlier ones too.
    EXPECT_TRUE(alerts.shown().empty());
  }
}

TEST_F(StartUpTest, EachPlatformReadsItsOwnVersionFileAndNamesItsStore) {
  struct Case {
    const char* platform;
    const char* file;
    const char* store;
  };
  // A platform without a file of its own falls back to version.txt. "web" has its own file but no
  // store, so the two lookups do not go together.
  for (const Case& c : std::vector<Case>{{"android", "version_android.txt", "Google Play"},
                                         {"ipad", "version_ipad.txt", "App Store"},
                                         {"ios", "version_ios.txt", "App Store"},
                                         {"web", "version_web.txt", ""},
                                         {"desktop", "version.txt", ""},
                                         {"web-external", "version.txt", ""}}) {
    SCOPED_TRACE(c.platform);
    EXPECT_EQ(VideoPokerNorvelController::versionFileFor(c.platform), c.file);
    EXPECT_EQ(VideoPokerNorvelController::storeNameFor(c.platform), c.store);
  }
  // The update text names no store on a platform without one.
  ConfigData::me().setValue("platform", "desktop");
  // The settings say 111, so 110 brings up the update alert whose text is checked here.
  serve("1", "110", "version.txt");
  start();
  run(1500);
  EXPECT_EQ(requests(kFolder + "version.txt"), 1);
  // $1 is where the text takes the store's name; it must be replaced even when that name is empty.
  EXPECT_EQ(alertText().find("$1"), std::string::npos);
  EXPECT_NE(alertText().find(" to keep playing"), std::string::npos) << alertText();
}

TEST_F(StartUpTest, ClosingTheUpdateAlertOpensThePlatformsStorePage) {
  serve("1", "100");
  start();
  run(1500);
  ASSERT_EQ(alertWindows().size(), 1u);
  // The page opened is the one services() lists under "android", the platform that fresh() sets.
  clickOn(*platform::assets::child<platform::display::Sprite>(
      std::dynamic_pointer_cast<platform::display::Sprite>(alertWindows()[0]->view()), "btnYes"));
  run(1000);
  EXPECT_EQ(browser.opened(), std::vector<std::string>{"https://store.test/videopoker"});
}

TEST_F(StartUpTest, AStatusFileThatCannotBeFetchedAsksThePlayerAndStartsAgainOnTheAnswer) {
  // Nothing is served from the web host, though the string tables are, so the alert's text can
  // still be looked up.
  start();
  run(1500);
  ASSERT_EQ(alerts.open().size(), 1u);
  EXPECT_EQ(alerts.open()[0].title, "Error");
  EXPECT_EQ(alerts.open()[0].text, framework::language::LangParser::me().getString("IDS_NO_DATA_CONNECTION"));
  EXPECT_EQ(controller->state(), "main-load");
  // No reset callback was given, so the controller restarts by itself and reaches the login screen
  // although the status file is still not there.
  ASSERT_TRUE(alerts.answer("OK"));
  run(100);
  // Outside Android the restart signs in again.
  EXPECT_EQ(controller->state(), "login");
}

TEST_F(StartUpTest, OnAndroidTheRestartResetsTheSettingsAndAsksTheRootForAFreshContainer) {
  start(true);
  run(1500);
  ASSERT_TRUE(alerts.answer("OK"));
  run(100);
  EXPECT_EQ(restarts, 1);
  // fresh() had set the version to 111, so an empty value shows that the settings were really
  // reset.
  EXPECT_TRUE(ConfigData::me().getValue("version").isNone()) << "the settings are back to their defaults";
}

TEST_F(StartUpTest, AVersionFileThatCannotBeFetchedStartsAgainInsteadOfStayingOnTheLoadScreen) {
  // The version file is missing, not empty: an empty one would bring the update alert and no
  // restart.
  serve("1", std::nullopt);
  start(true);
  run(1500);
  ASSERT_EQ(alerts.open().size(), 1u);
  ASSERT_TRUE(alerts.answer("OK"));
  run(100);
  EXPECT_EQ(restarts, 1);
}

TEST_F(StartUpTest, AStringTableThatCannotBeLoadedStopsThePollBehindItsCriticalAlert) {
  ConfigData::me().setValue("lang", "de");  // a table the fake host does not serve
  serve("1", "111");
  start();
  // Twice the time the other tests need, so a poll that went on would have reached the status
  // file.
  run(3000);
  ASSERT_EQ(alertWindows().size(), 1u);
  EXPECT_EQ(alertWindows()[0]->type(), "critical");
  // The title is a constant of the controller, since no string table has been loaded to take it
  // from.
  EXPECT_EQ(alertTitle(), VideoPokerNorvelController::LANG_ERROR_TITLE);
  EXPECT_EQ(requests(kFolder + "status.txt"), 0);
  EXPECT_EQ(controller->state(), "main-load");
  EXPECT_FALSE(controller->loading()) << "no poll left ticking";
}

TEST_F(StartUpTest, ALanguageOutsideTheListLoadsTheEnglishTable) {
  // Unlike "de" in the test above, which is tried and fails, "it" is replaced by English, so the
  // start-up goes through.
  ConfigData::me().setValue("lang", "it");
  serve("1", "111");
  start();
  run(1500);
  EXPECT_EQ(requests("lang/VIDEO_POKER_en.xml"), 1);
  EXPECT_EQ(framework::language::LangParser::me().currentLanguage(), "en");
  EXPECT_EQ(controller->state(), "login");
}

TEST_F(StartUpTest, TheCachedLoginNamePrefersAStoredSocialIdOverTheGuestId) {
  struct Case {
    // No value means the key was never stored. Text and number are both tried because a stored id
    // may be either: "4711" and 4711 give the same name.
    std::optional<nlohmann::json> guest, social;
    const char* name;
    bool sessionCleared;
  };
  // A social id of "-1", -1 or "" counts as none, so the guest id is used and the session is
  // cleared. With a real one the name is "fb_" plus the id and the session stays; with neither id
  // just "an_" is left.
  const std::vector<Case> cases{{std::nullopt, std::nullopt, "an_", true},
                                {nlohmann::json("4711"), std::nullopt, "an_4711", true},
                                {nlohmann::json(4711), std::nullopt, "an_4711", true},
                                {nlohmann::json(""), std::nullopt, "an_", true},
                                {nlohmann::json("4711"), nlohmann::json("-1"), "an_4711", true},
                                {nlohmann::json("4711"), nlohmann::json(-1), "an_4711", true},
                                {nlohmann::json("4711"), nlohmann::json(""), "an_4711", true},
                                {nlohmann::json("4711"), nlohmann::json("1234567"), "fb_1234567", false},
                                {std::nullopt, nlohmann::json("1234567"), "fb_1234567", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("expects ") + c.name);
    fresh();
    auto& session = platform::store::LocalStore::getLocal(VideoPokerNorvelController::SOCIAL_SESSION_STORE);
    session.set("accessToken", "token");
    // The token must really be on disk, or the check that it was cleared would pass without
    // proving anything.
    ASSERT_TRUE(session.flush());
    if (c.guest) {
      ASSERT_TRUE(VideoPokerNorvelDataModel::me().saveToSO("tmp_uid", *c.guest));
    }
    if (c.social) {
      ASSERT_TRUE(VideoPokerNorvelDataModel::me().saveToSO("fb_uid", *c.social));
    }
    start();
    EXPECT_EQ(ConfigData::me().getValue("username").text(), c.name);
    EXPECT_EQ(ConfigData::me().getValue("idFacebook").text(), "");
    // Closing the stores makes the next getLocal read from disk, so the check sees what was saved
    // and not what was in memory.
    platform::store::LocalStore::closeAll();
    const auto token =
        platform::store::LocalStore::getLocal(VideoPokerNorvelController::SOCIAL_SESSION_STORE).get("accessToken");
    EXPECT_EQ(token.is_null(), c.sessionCleared);
  }
}

TEST_F(StartUpTest, TheLoginScreenChoosesTheCachedLoginTwoSecondsAfterItShows) {
  serve("1", "111");
  start();
  // Stops within one 10 ms step of the login screen's appearance, so the two seconds below are
  // counted from there; after 1500 ms it gives up and the next check fails.
  for (int i = 0; i < 150 && controller->state() != "login"; ++i) run(10);
  ASSERT_TRUE(loginScreen());
  ASSERT_TRUE(loginScreen()->stage()) << "on the stage as it is set";
  // 1980 ms is just short of the two seconds, and the 20 ms that follow complete them.
  run(1980);
  EXPECT_TRUE(controller->loginOptions().empty());
  run(20);
  EXPECT_EQ(controller->loginOptions(), std::vector<std::string>{LoginState::TYPE_AUTOLOGIN});
  // A login screen shown again (after a restart) asks again.
  controller->onRestartApp();
  run(1980);
  EXPECT_EQ(controller->loginOptions().size(), 1u);
  run(20);
  EXPECT_EQ(controller->loginOptions().size(), 2u);
}

TEST_F(StartUpTest, AfterAResetAClickChoosesThreeSecondsLaterAndFurtherClicksStartNoSecondLogin) {
  serve("1", "111");
  start();
  // 1500 ms reach the login screen, and 2100 ms more let its two-second automatic choice go out.
  run(1500 + 2100);
  auto login = loginScreen();
  ASSERT_TRUE(login);
  // The cached login found no connection file here: its window is answered first.
  ASSERT_EQ(alertWindows().size(), 1u);
  clickOn(*platform::assets::child<platform::display::Sprite>(
      std::dynamic_pointer_cast<platform::display::Sprite>(alertWindows()[0]->view()), "btnYes"));
  run(1000);
  const auto button = platform::assets::child<platform::display::Sprite>(login->window(), "btnFacebook");
  // Hides the fixture's loader inside this test; run() still uses the fixture's.
  const auto loader = platform::assets::child<platform::display::MovieClip>(login->window(), "mcLoader");
  struct Case {
    bool onButton;
    const char* option;
  };
  // The order matters: the refused social login leaves the window usable for the second round,
  // while the guest login keeps it closed and so has to come last.
  for (const Case& c : std::vector<Case>{{true, LoginState::TYPE_FACEBOOK}, {false, LoginState::TYPE_ANONYMOUS}}) {
    SCOPED_TRACE(c.option);
    // The list already holds the automatic choice, so each round compares with the count before
    // it.
    const auto before = controller->loginOptions().size();
    login->resetLogin();
    EXPECT_FALSE(loader->visible());
    EXPECT_TRUE(button->visible());
    if (c.onButton)
      clickOn(*button);
    else
      clickOn(*platform::assets::child<platform::display::DisplayObject>(login->window(), "label"));
    run(1000);
    // This click must neither restart the wait nor change the choice: the option is still due
    // three seconds after the first click. 1000 + 1980 = 2980 ms is too early, and 40 ms more make
    // 3020.
    clickOn(*button);  // while the choice waits
    run(1980);
    EXPECT_EQ(controller->loginOptions().size(), before);
    run(40);
    ASSERT_EQ(controller->loginOptions().size(), before + 1);
    EXPECT_EQ(controller->loginOptions().back(), c.option);
    // The refused social login makes the window clickable again; the guest login's attempt keeps it closed.
    if (c.onButton) continue;
    clickOn(*button);  // after the choice went out
    // Longer than the three-second wait, so a second choice started by the last click would have
    // been counted by now.
    run(3500);
    EXPECT_EQ(controller->loginOptions().size(), before + 1);
  }
}

TEST_F(StartUpTest, TheVersionLabelShowsOnlyOnceTapped) {
  serve("1", "111");
  start();
  run(1500 + 600);
  auto login = loginScreen();
  ASSERT_TRUE(login);
  EXPECT_EQ(login->versionLabel()->text(), "111");
  // The text is filled in from the start and only the alpha hides it, so the tap has nothing to
  // load.
  EXPECT_EQ(login->versionLabel()->alpha(), 0);
  stage->pointerMove(10, 10);
  stage->pointerDown(10, 10);
  stage->pointerUp(10, 10);
  EXPECT_EQ(login->versionLabel()->alpha(), 1);
  // The label does not fade out again after the tap.
  run(3000);
  EXPECT_EQ(login->versionLabel()->alpha(), 1);
}

}  // namespace
