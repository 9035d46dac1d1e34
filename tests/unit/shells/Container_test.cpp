// The application's root: the canvas per platform, the page commands and the web branch's page bridge.

#include "shells/VideoPokerContainer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fakes/platform/billing/FakeStores.hpp"
#include "fakes/platform/net/FakeLoader.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/settings/VideoPokerNorvelSettings.hpp"
#include "platform/display/Stage.hpp"
#include "platform/page/HostingPage.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "platform/tween/Tweener.hpp"
#include "shells/ContainerShell.hpp"
#include "shells/PageCommands.hpp"
#include "shells/VideoPokerContainerMobile.hpp"
#include "support/ProcessState.hpp"

namespace {

namespace fs = std::filesystem;
using framework::config::ConfigData;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using platform::display::Rectangle;
using shells::PageCommand;
using shells::PageCommands;
using shells::VideoPokerContainer;
using Params = std::map<std::string, std::string>;

TEST(PageCommandsTest, EachCommandAsksTheControllerForWhatItMeans) {
  using Kind = PageCommand::Kind;
  struct Case {
    const char* command;
    std::optional<Params> params;
    std::optional<PageCommand> asks;
  };
  // An empty optional in the last column means the command asks for nothing. Codes 1383010 and 32
  // give no request, and the first does so even beside a signed request, so the error code is
  // looked at before the signature. Missing parameters differ from empty ones: buyCompleted with
  // nullopt is ignored, while with an empty map it is a purchase error.
  const std::vector<Case> cases{
      {"setCurrency", Params{{"user_currency", "USD"}}, PageCommand{Kind::GetShopData, {"USD"}}},
      {"buyCompleted", Params{{"signed_request", "abc.def"}}, PageCommand{Kind::BuyCompleted, {"web", "abc.def"}}},
      // Nothing proves a payment without the signed request: a failed purchase, not a completed one.
      {"buyCompleted", Params{}, PageCommand{Kind::BuyError, {"-1", "", PageCommands::UNSIGNED_PURCHASE}}},
      {"buyCompleted", Params{{"signed_request", ""}},
       PageCommand{Kind::BuyError, {"-1", "", PageCommands::UNSIGNED_PURCHASE}}},
      {"buyCompleted", Params{{"error_code", "1383011"}, {"error_message", "declined"}},
       PageCommand{Kind::BuyError, {"1383011", "", "declined"}}},
      {"buyCompleted", Params{{"error_code", "1383010"}, {"signed_request", "abc"}}, std::nullopt},
      {"transactionFinished", Params{{"_err", "7"}, {"_err_message", "no funds"}},
       PageCommand{Kind::BuyError, {"7", "", "no funds"}}},
      {"transactionFinished", Params{{"_err", "32"}}, std::nullopt},
      {"transactionFinished", Params{{"_transactionId", "t-1"}}, std::nullopt},
      {"setCurrency", std::nullopt, std::nullopt},
      {"buyCompleted", std::nullopt, std::nullopt},
      {"somethingElse", Params{{"user_currency", "USD"}}, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Compares the whole optional, so the kind, the arguments and their order must all match; a
    // purchase error carries its code first, then an empty string, then the message.
    EXPECT_EQ(PageCommands::route(c.command, c.params), c.asks);
  }
}

TEST(CanvasTest, AndroidLaysTheWiderSideAcrossAndTheOtherDevicesSwapTheAxes) {
  struct Case {
    const char* platform;
    VideoPokerContainer::ScreenMetrics screen;
    Rectangle canvas;
  };
  // Android appears in both orientations because its result must not depend on how the phone is
  // held: 720 x 1280 and 1280 x 720 both give 1280 x 720. The other rows start upright and come
  // out swapped, as 768 x 1024 becomes 1024 x 768.
  for (const Case& c : std::vector<Case>{{"android", {720, 1280}, {0, 0, 1280, 720}},
                                         {"android", {1280, 720}, {0, 0, 1280, 720}},
                                         {"ios", {720, 1280}, {0, 0, 1280, 720}},
                                         {"ipad", {768, 1024}, {0, 0, 1024, 768}},
                                         {"desktop", {640, 960}, {0, 0, 960, 640}}}) {
    SCOPED_TRACE(c.platform);
    const auto canvas = VideoPokerContainer::canvasFor(c.platform, c.screen);
    EXPECT_EQ(canvas.width, c.canvas.width);
    EXPECT_EQ(canvas.height, c.canvas.height);
  }
}

// Each platform's window opens at the size its layouts are drawn for: the lobby's margins for the tablet,
// the page and the desktop overlap the bottom strip on a phone's 960 x 640.
TEST(WindowSizeTest, PhonesOpenAt960x640AndTheOtherPlatformsAt1024x768UnlessTheScreenIsGiven) {
  using Size = std::pair<int, int>;
  // A screen value replaces the platform's size when it reads as two numbers of a usable size, as
  // 1280x800 does. One that is too small (100x100), has a third part (1280x800x2) or lacks the
  // height (1280) falls back to the platform's own size. No parameters at all count as a phone.
  const std::vector<std::pair<std::map<std::string, std::string>, Size>> cases{
      {{}, {960, 640}},
      {{{"platform", "android"}}, {960, 640}},
      {{{"platform", "ios"}}, {960, 640}},
      {{{"platform", "ipad"}}, {1024, 768}},
      {{{"platform", "web"}}, {1024, 768}},
      {{{"platform", "desktop"}}, {1024, 768}},
      {{{"platform", "desktop"}, {"screen", "1280x800"}}, {1280, 800}},
      {{{"platform", "android"}, {"screen", "100x100"}}, {960, 640}},
      {{{"platform", "desktop"}, {"screen", "1280x800x2"}}, {1024, 768}},
      {{{"platform", "desktop"}, {"screen", "1280"}}, {1024, 768}},
  };
  for (const auto& [parameters, size] : cases) {
    // The map is ordered by key and "platform" sorts before "screen", so the first entry labels
    // the row with its platform. The empty map is handled apart because begin() has no element to
    // read there.
    SCOPED_TRACE(parameters.empty() ? "default" : parameters.begin()->second);
    EXPECT_EQ(shells::ContainerShell::windowSize(parameters), size);
  }
}

// Holds everything a container borrows, so those objects outlive it. Members are destroyed in
// reverse order, which is why the clock stands before the loop that refers to it, and the loop
// before the stage, tweener and page built on it.
class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Each test gets a folder under its own name, so what one test stores is not read back by
    // another.
    platform::store::DataFolder::setPath(fs::path(VP_BINARY_DIR) / "scratch" / "container-root" / info->name());
    // The zone requests the controller sends through the proxy, which drops them while not connected.
    platform::runtime::Trace::setSink([this](std::string_view line) {
      const std::string text(line);
      // Takes the word just before the marker. In "zone request foo dropped: not connected" the
      // marker starts at 16 and the space before the name is at 12, so 3 characters from 13 are
      // kept: "foo". When the name opens the line, rfind gives npos, and the unsigned arithmetic
      // wraps to take everything from 0 up to the marker.
      if (const auto at = text.find(" dropped: not connected"); at != std::string::npos)
        zone.push_back(text.substr(text.rfind(' ', at - 1) + 1, at - text.rfind(' ', at - 1) - 1));
    });
  }
  // Takes the container off the stage and releases it here, while the loop, loader, tweener and
  // page it was given are still alive.
  void TearDown() override {
    stage->removeChildren();
    container.reset();
  }

  /** A container on the platform, put on a stage of 1280 x 720 whose screen reports 720 x 1280. */
  void start(const std::string& platform) {
    VideoPokerContainer::Options options{
        .services = {loop, *library, loader, tweener, "http://web.test", {}, {}, {}, {}, {}, {}},
        .screen = {720, 1280},
        .page = &page,
        .pageDomain = "apps.example.test",
        .fbAppID = "12345"};
    container = std::make_shared<VideoPokerContainer>(std::move(options));
    // Written after construction because the container sets a default platform of its own, and
    // before it joins the stage, since start-up there depends on the platform.
    ConfigData::me().setValue("platform", platform);
    // Must be added before the container joins the stage: the tests expect the completion to have
    // been counted as soon as start() returns, without moving the clock.
    container->addEventListener(platform::display::Event::COMPLETE, [this](platform::display::Event&) { ++completes; });
    stage->addChild(container);
  }

  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  testsupport::ProcessStateGuard processState;
  std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop, 1280, 720);
  platform::tween::Tweener tweener{loop};
  fakes::FakeLoader loader;
  platform::page::HostingPage page{loop, "apps.example.test", "USD"};
  std::shared_ptr<platform::assets::AssetLibrary> library = [] {
    auto loaded = platform::assets::AssetLibrary::load(fs::path(VP_SOURCE_DIR) / "assets/ui", VP_APP_DIR);
    // ADD_FAILURE records the failure and goes on; a fatal ASSERT would not compile here, because
    // it returns nothing from a lambda that must return a pointer.
    if (!loaded) ADD_FAILURE() << loaded.error().message;
    return loaded ? *loaded : nullptr;
  }();
  std::shared_ptr<VideoPokerContainer> container;
  std::vector<std::string> zone;
  int completes = 0;
};

TEST_F(ContainerTest, TheShellWritesItsSettingsAndStartsTheControllerInMainLoad) {
  std::vector<std::string> traces;
  // Connected before start(), since the line it waits for is sent during start-up.
  VideoPokerContainer::TRACE_SIG().add([&](const std::string& line) { traces.push_back(line); });
  start("android");
  // The signal is reached through the class and outlasts this test, while the listener refers to a
  // local vector, so it is removed before that vector goes out of scope.
  VideoPokerContainer::TRACE_SIG().removeAll();
  EXPECT_EQ(ConfigData::me().getValue("zoneExtensionName").text(), "videoPokerNorvelLobby");
  EXPECT_EQ(ConfigData::me().getValue("version").toInt(), 111);
  EXPECT_EQ(ConfigData::me().getValue("devel").text(), "0");
  EXPECT_EQ(ConfigData::me().getValue("fbAppID").text(), "12345");
  ASSERT_TRUE(container->gamecontroller());
  EXPECT_EQ(container->gamecontroller()->state(), "main-load");
  EXPECT_EQ(completes, 1);
  // Compares the full list, so a second line during start-up fails the test as surely as a missing
  // one.
  EXPECT_EQ(traces, std::vector<std::string>{"INIT OK"});
  const auto& canvas = VideoPokerNorvelDataModel::me().canvasSize();
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->width, 1280);
  EXPECT_EQ(canvas->height, 720);
  EXPECT_EQ(VideoPokerNorvelDataModel::me().originalSize().width, 960);
  EXPECT_TRUE(page.allowedDomains().empty()) << "no page bridge off the web";
  ASSERT_TRUE(container->proxy());
  EXPECT_FALSE(container->proxy()->connected()) << "the login road connects, not the start-up";
}

TEST_F(ContainerTest, TheWebBranchOpensThePageBridgeToItsOwnDomainOnlyAndRoutesThePagesCommands) {
  start("web");
  EXPECT_EQ(page.allowedDomains(), std::vector<std::string>{"apps.example.test"});
  EXPECT_TRUE(page.wheelTrapped());
  EXPECT_EQ(VideoPokerNorvelDataModel::me().originalSize().width, 1024);
  EXPECT_EQ(VideoPokerNorvelDataModel::me().canvasSize()->width, 1280) << "the stage, whatever the screen says";
  EXPECT_TRUE(games::videopokercontainer::settings::VideoPokerNorvelSettings::me()._showShopButton);

  page.call("getCurrency", {});
  // The page was built with USD and its answer travels through the loop, so virtual time has to
  // move before the currency and the shop request can be checked.
  clock.advance(1);
  EXPECT_EQ(VideoPokerNorvelDataModel::me().currency(), "USD");
  // The proxy is not connected, so the request shows up as a dropped line that the fixture's trace
  // sink turns into this name. The setCurrency command leads here through the GetShopData request.
  EXPECT_EQ(zone, std::vector<std::string>{"getInAppPurchasePacks"}) << "asked for through the proxy";

  // The page of another domain may not script the application.
  platform::page::HostingPage stranger{loop, "evil.example.test"};
  // The stranger does have a callback but is never told to allow a domain, so a false result from
  // send comes from the domain check and not from a missing callback. Running the callback would
  // itself fail the test.
  stranger.addCallback("externalCommand", [](const std::string&, const auto&) { ADD_FAILURE() << "reached"; });
  EXPECT_FALSE(stranger.send("setCurrency", Params{{"user_currency", "XXX"}}));
}

}  // namespace

namespace {

/** An install tracker that records its reports. */
struct RecordingTracker final : platform::analytics::InstallTracker {
  platform::base::Status start(const std::string& advertiser, const std::string& key) override {
    // Records the length of the key instead of its text, so the fixture's 32-character key appears
    // as "start ADV 32".
    reports.push_back("start " + advertiser + " " + std::to_string(key.size()));
    isStarted = true;
    return platform::base::okStatus();
  }
  bool started() const override { return isStarted; }
  platform::base::Status trackInstall() override {
    reports.push_back("install");
    return platform::base::okStatus();
  }
  platform::base::Status trackAction(const std::string& name) override {
    reports.push_back(name);
    return platform::base::okStatus();
  }
  bool isStarted = false;
  std::vector<std::string> reports;
};

// The fakes are fixture members and the shells are locals of the tests, so the raw pointers handed
// out by device() stay valid for as long as a shell lives.
class MobileShellTest : public ContainerTest {
 protected:
  // Every call builds a new record that points at the same fakes, so reports and quits from
  // successive shells gather in one place and must be cleared between cases.
  shells::MobileDevice device() {
    return {.loop = loop,
            .googlePlay = &google,
            .storeKit = &storeKit,
            .productStore = &productStore,
            .tracker = &tracker,
            .video = nullptr,
            .alert = nullptr,
            .storePublicKey = "KEY",
            .advertiserId = "ADV",
            .conversionKey = "0123456789abcdef0123456789abcdef",
            .quit = [this] { ++quits; }};
  }
  /** A fresh container followed by the shell, as the program builds one at start and on every restart. */
  void build(shells::VideoPokerContainerMobile& shell) {
    // Takes the old container off the stage first. The fixture's pointer still holds it until the
    // assignment below, so the new container is constructed before the old one is released, and
    // the same shell then moves on to the new one.
    if (container) stage->removeChild(container.get());
    VideoPokerContainer::Options options{
        .services = {loop, *library, loader, tweener, "http://web.test", {}, {}, {}, {}, {}, {}},
        .screen = {720, 1280}};
    container = std::make_shared<VideoPokerContainer>(std::move(options));
    // Attached before the container joins the stage, because completion happens on joining and the
    // shell must already be listening and have set its platform.
    shell.attach(*container);
    stage->addChild(container);
  }

  fakes::FakeGooglePlay google;
  fakes::FakeStoreKit storeKit;
  fakes::FakeProductStore productStore;
  RecordingTracker tracker;
  int quits = 0;
};

TEST_F(MobileShellTest, EachCompletionRunsTheShellsStepsAndARestartLeavesOneStoreEngine) {
  using games::videopoker::model::serverdata::ShopData;
  struct Case {
    const char* platform;
    std::vector<std::string> reports;
  };
  // The expected reports cover two builds: the first completion gives the start, the install and
  // the platform's action, and the second adds the action alone. That action is "start" on Android
  // and "open" on iOS.
  for (const Case& c : std::vector<Case>{{"android", {"start ADV 32", "install", "start", "start"}},
                                         {"ios", {"start ADV 32", "install", "open", "open"}}}) {
    SCOPED_TRACE(c.platform);
    // Both cases share the fixture's tracker, so it is replaced to drop the earlier reports and
    // the started flag; left set, the flag would make the second case look like a process that had
    // already reported its install.
    tracker = RecordingTracker();
    google.calls.clear();
    std::unique_ptr<shells::VideoPokerContainerMobile> shell;
    if (std::string(c.platform) == "android")
      shell = std::make_unique<shells::VideoPokerContainerMobileAndroid>(device());
    else
      shell = std::make_unique<shells::VideoPokerContainerMobileIOS>(device());
    // The catalogue has to be parsed before getStoreInfo is dispatched, because the shell makes
    // its store engine in answer to that signal.
    ASSERT_TRUE(
        ShopData::parse(R"(<shop><item id="1" type="1" nameId="coins.small"><quantity>1</quantity></item></shop>)")
            .ok());

    build(*shell);
    EXPECT_EQ(ConfigData::me().getValue("platform").text(), c.platform) << "over the container's own default";
    EXPECT_EQ(VideoPokerNorvelDataModel::me().canvasSize()->width, 1280) << "laid across";
    EXPECT_FALSE(shell->store()) << "made on the first catalogue";
    ShopData::getStoreInfo.dispatch();
    ASSERT_TRUE(shell->store());

    // A restart: a fresh container and a fresh controller, and the next catalogue.
    build(*shell);
    ShopData::getStoreInfo.dispatch();
    EXPECT_EQ(shell->completions(), 2);
    EXPECT_EQ(tracker.reports, c.reports) << "the install once a process, the start action at every completion";
    // The listener count is shared by both builds, so an engine left over from the first container
    // would make it 2 and a single purchase would be answered twice.
    EXPECT_EQ(ShopData::buy.numListeners(), 1u) << "one engine answers a purchase";

    // Sent by the second container's controller, which shows that the shell has connected to the
    // new one; the count of 1 also rules out a double connection.
    container->gamecontroller()->sigClose().dispatch();
    EXPECT_EQ(quits, 1);
    quits = 0;

    // Leaving the foreground marks the application as in the background on Android but not on iOS,
    // and on both the mark must be clear after activation.
    loop.sigDeactivate.dispatch();
    EXPECT_EQ(VideoPokerNorvelDataModel::me().appOnBackground(), std::string(c.platform) == "android");
    loop.sigActivate.dispatch();
    EXPECT_FALSE(VideoPokerNorvelDataModel::me().appOnBackground());
    // The container goes before the shell attached to it, and then the parsed catalogue, which
    // belongs to the class and not to the test, is cleared so that the next platform starts
    // without one.
    stage->removeChildren();
    container.reset();
    shell.reset();
    ShopData::result.reset();
  }
}

// The Android loader greets the player with a toast of 1.8 s, in Spanish on a Spanish device; the iOS
// root greets nobody, and a device without toasts shows none.
TEST_F(MobileShellTest, TheAndroidLoaderGreetsWithAToastInTheDevicesLanguage) {
  struct Toasts final : platform::native::NativeToast {
    bool supported() const override { return isSupported; }
    void show(const std::string& text, double seconds) override { shown.emplace_back(text, seconds); }
    bool isSupported = true;
    std::vector<std::pair<std::string, double>> shown;
  };
  // Portuguese gets the English text, so English is the fallback for languages other than Spanish
  // and not a match on "en". The last two rows expect nothing, one for lack of toast support and
  // one because of the platform.
  const struct {
    const char* platform;
    const char* language;
    bool supported;
    std::vector<std::pair<std::string, double>> shown;
  } cases[] = {{"android", "es", true, {{"¡Prepárate para jugar!", 1.8}}},
               {"android", "pt", true, {{"Get ready to play!", 1.8}}},
               {"android", "en", false, {}},
               {"ios", "en", true, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " " + c.language);
    // Declared before the shell, which keeps a pointer to it, so it is destroyed after the shell.
    Toasts toasts;
    toasts.isSupported = c.supported;
    auto mobile = device();
    mobile.toast = &toasts;
    mobile.language = c.language;
    std::unique_ptr<shells::VideoPokerContainerMobile> shell;
    if (std::string(c.platform) == "android")
      shell = std::make_unique<shells::VideoPokerContainerMobileAndroid>(std::move(mobile));
    else
      shell = std::make_unique<shells::VideoPokerContainerMobileIOS>(std::move(mobile));
    // No container is attached by this point, so the greeting must come from the shell's
    // constructor.
    EXPECT_EQ(toasts.shown, c.shown);
  }
}

}  // namespace
