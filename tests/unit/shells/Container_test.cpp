// The application's root: the canvas per platform, the page commands and the web branch's page bridge.

#include "shells/VideoPokerContainer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fakes/platform/net/FakeLoader.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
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
#include "support/ProcessState.hpp"
#include "shells/PageCommands.hpp"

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
  const std::vector<Case> cases{
      {"setCurrency", Params{{"user_currency", "USD"}}, PageCommand{Kind::GetShopData, {"USD"}}},
      {"buyCompleted", Params{{"signed_request", "abc.def"}}, PageCommand{Kind::BuyCompleted, {"web", "abc.def"}}},
      // Nothing proves a payment without the signed request: a failed purchase, not a completed one.
      {"buyCompleted", Params{}, PageCommand{Kind::BuyError, {"-1", "", PageCommands::UNSIGNED_PURCHASE}}},
      {"buyCompleted", Params{{"signed_request", ""}}, PageCommand{Kind::BuyError, {"-1", "", PageCommands::UNSIGNED_PURCHASE}}},
      {"buyCompleted", Params{{"error_code", "1383011"}, {"error_message", "declined"}},
       PageCommand{Kind::BuyError, {"1383011", "", "declined"}}},
      {"buyCompleted", Params{{"error_code", "1383010"}, {"signed_request", "abc"}}, std::nullopt},
      {"transactionFinished", Params{{"_err", "7"}, {"_err_message", "no funds"}}, PageCommand{Kind::BuyError, {"7", "", "no funds"}}},
      {"transactionFinished", Params{{"_err", "32"}}, std::nullopt},
      {"transactionFinished", Params{{"_transactionId", "t-1"}}, std::nullopt},
      {"setCurrency", std::nullopt, std::nullopt},
      {"buyCompleted", std::nullopt, std::nullopt},
      {"somethingElse", Params{{"user_currency", "USD"}}, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(PageCommands::route(c.command, c.params), c.asks);
  }
}

TEST(CanvasTest, AndroidLaysTheWiderSideAcrossAndTheOtherDevicesSwapTheAxes) {
  struct Case {
    const char* platform;
    VideoPokerContainer::ScreenMetrics screen;
    Rectangle canvas;
  };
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

class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    platform::store::DataFolder::setPath(fs::path(VP_BINARY_DIR) / "scratch" / "container-root" / info->name());
    // The zone requests the controller sends through the proxy, which drops them while not connected.
    platform::runtime::Trace::setSink([this](std::string_view line) {
      const std::string text(line);
      if (const auto at = text.find(" dropped: not connected"); at != std::string::npos)
        zone.push_back(text.substr(text.rfind(' ', at - 1) + 1, at - text.rfind(' ', at - 1) - 1));
    });
  }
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
    ConfigData::me().setValue("platform", platform);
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
    if (!loaded) ADD_FAILURE() << loaded.error().message;
    return loaded ? *loaded : nullptr;
  }();
  std::shared_ptr<VideoPokerContainer> container;
  std::vector<std::string> zone;
  int completes = 0;
};

TEST_F(ContainerTest, TheShellWritesItsSettingsAndStartsTheControllerInMainLoad) {
  std::vector<std::string> traces;
  VideoPokerContainer::TRACE_SIG().add([&](const std::string& line) { traces.push_back(line); });
  start("android");
  VideoPokerContainer::TRACE_SIG().removeAll();
  EXPECT_EQ(ConfigData::me().getValue("zoneExtensionName").text(), "videoPokerNorvelLobby");
  EXPECT_EQ(ConfigData::me().getValue("version").toInt(), 111);
  EXPECT_EQ(ConfigData::me().getValue("devel").text(), "0");
  EXPECT_EQ(ConfigData::me().getValue("fbAppID").text(), "12345");
  ASSERT_TRUE(container->gamecontroller());
  EXPECT_EQ(container->gamecontroller()->state(), "main-load");
  EXPECT_EQ(completes, 1);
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
  clock.advance(1);
  EXPECT_EQ(VideoPokerNorvelDataModel::me().currency(), "USD");
  EXPECT_EQ(zone, std::vector<std::string>{"getInAppPurchasePacks"}) << "asked for through the proxy";

  // The page of another domain may not script the application.
  platform::page::HostingPage stranger{loop, "evil.example.test"};
  stranger.addCallback("externalCommand", [](const std::string&, const auto&) { ADD_FAILURE() << "reached"; });
  EXPECT_FALSE(stranger.send("setCurrency", Params{{"user_currency", "XXX"}}));
}

}  // namespace
