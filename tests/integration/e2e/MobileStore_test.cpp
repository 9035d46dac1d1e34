// Store purchases on the phones' roads as a player makes them: the program's container shell, headless,
// on "android", "ios" and "ipad", against a real videopoker-server and its stores on the web host. A
// credit pack bought and confirmed in the store's dialog raises the stored balance by the pack's
// credits and leaves nothing pending at the store; a purchase the store charged in a run that ended
// before telling the game server is credited once at the next start.
//
// The program runs on a virtual clock that moves 10 ms a turn while the server answers in real time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopoker/model/serverdata/ShopItem.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "platform/billing/StoreHost.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "shells/ContainerShell.hpp"
#include "shells/RegisteredScreens.hpp"
#include "support/ProcessState.hpp"
#include "support/ServerPacedPump.hpp"
#include "support/ServerProcess.hpp"

namespace {

namespace fs = std::filesystem;
using games::videopoker::model::serverdata::ShopData;
using games::videopoker::model::serverdata::ShopItem;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;

struct Road {
  const char* platform;
  const char* store;
};

class MobileStore : public ::testing::TestWithParam<Road> {
 protected:
  void SetUp() override {
    scratch = fs::temp_directory_path() / ("vp-e2e-store-" + std::to_string(::getpid()) + "-" + GetParam().platform);
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    platform::runtime::Trace::setSink([this](std::string_view line) { log << line << "\n"; });
    platform::store::DataFolder::setPath(scratch / "data");
    framework::sfs::SmartfoxFactory::init(loop);
    server = std::make_unique<testsupport::ServerProcess>("xml");
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(server->cipherKey()).ok());
  }
  void TearDown() override {
    stop();
    processState.resetAll();
    fs::remove_all(scratch);
  }

  void start() {
    shells::ContainerShell::Options options;
    options.headless = true;
    options.webHost = server->webHost();
    options.parameters = {{"platform", GetParam().platform}, {"lang", "en"}};
    options.screens = &shells::registeredScreens();
    options.storePublicKey = server->storePublicKey();
    options.ads = {"local-android", "local-android-rewarded", "local-ios", "local-ios-rewarded"};
    std::ofstream(scratch / "config.xml", std::ios::trunc)
        << "<SmartFoxClient><ip>127.0.0.1</ip><port>" << server->port()
        << "</port><zone>videoPokerNorvelLobby</zone></SmartFoxClient>";
    options.applicationUrl = "file://" + (scratch / "videopoker").string();
    shell = std::make_unique<shells::ContainerShell>(loop, options);
  }
  /** The run ends; the next one is a new process on the same device. */
  void stop() {
    if (shell && shell->container().proxy()) shell->container().proxy()->disconnect();
    shell.reset();
    processState.restartProgram();
  }

  /**
   * Turns the loop, the clock 10 ms a turn but still while an answer is awaited from the server.
   * `realTime`: each moving turn also lasts 10 ms, for what the server times itself (the ad network
   * checks that a video was watched to its end).
   */
  bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30),
                 bool realTime = false) {
    return pump.until(done, limit, realTime ? std::chrono::microseconds(10000) : std::chrono::microseconds(300));
  }
  bool awaitingServer() const {
    const auto proxy = shell ? shell->container().proxy() : nullptr;
    return proxy && proxy->sfoxConn() && proxy->sfoxConn()->awaitingServer();
  }
  bool signedIn() {
    auto* controller = shell->container().gamecontroller();
    return controller && std::dynamic_pointer_cast<games::videopokercontainer::view::hud::HudState>(
                             controller->mainView()->currentState());
  }
  int credits() {
    const auto& user = VideoPokerNorvelDataModel::me().userData();
    return user ? user->userState().fichas() : -1;
  }
  /**
   * Signs in and waits for the store engine's catalogue with the store's prices. The server's catalogue
   * has prices of its own, so the store's products are waited for too: on Android they come with the
   * inventory, which would otherwise list a purchase the test makes while it is on its way.
   */
  void signInWithTheStore() {
    start();
    ASSERT_TRUE(pumpUntil([&] { return signedIn(); })) << context() << server->log();
    ASSERT_TRUE(pumpUntil([&] {
      const auto* store = shell->mobile()->store();
      return store && !store->storeProducts().empty() && !ShopData::getItems().empty() &&
             !ShopItem::from(ShopData::getItems()[0]).prize.empty();
    })) << context();
  }
  /** Whether the purchase's success alert stands on the screen. */
  bool successShown() {
    auto* controller = shell->container().gamecontroller();
    if (!controller) return false;
    for (const auto& state : controller->mainView()->states()) {
      auto alert = std::dynamic_pointer_cast<games::videopokercontainer::view::windows::VideoPokerAlertWindow>(state);
      if (alert && alert->type() == "success") return true;
    }
    return false;
  }
  /** Buys the pack from the chip shop and confirms it in the store's dialog. */
  void buy(const ShopItem& pack) {
    ShopData::setItemData(ShopData::getItemById(pack.id));
    ShopData::itemId = pack.id;
    shell->container().gamecontroller()->buyItem(pack.id);
    ASSERT_TRUE(pumpUntil([&] { return !shell->scriptedAlerts()->open().empty(); })) << context();
    ASSERT_TRUE(shell->scriptedAlerts()->answer("Buy").ok());
  }
  /** The first credit pack of the rebuilt catalogue. */
  ShopItem firstPack() {
    if (ShopData::getItems().empty()) return {};
    for (auto item : ShopData::getItems())
      if (ShopItem::from(item).type == ShopData::TYPE_SHOP_PACK) return ShopItem::from(item);
    ADD_FAILURE() << "no credit pack";
    return {};
  }
  /** What the store still holds charged and not consumed. */
  std::size_t pendingAtStore() {
    platform::net::UrlLoader loader(loop);
    platform::billing::StoreHost host(loader, server->webHost(), GetParam().store);
    std::optional<std::size_t> pending;
    host.pending([&](auto result) { pending = result ? result->size() : 999; });
    EXPECT_TRUE(pumpUntil([&] { return pending.has_value(); }));
    return pending.value_or(999);
  }
  /** The store charges the pack with no run to hear of it. */
  void chargeAtTheStore(const ShopItem& pack) {
    platform::net::UrlLoader loader(loop);
    platform::billing::StoreHost host(loader, server->webHost(), GetParam().store);
    bool charged = false;
    host.charge(pack.nameId, 1, "", [&](auto result) { charged = result.ok(); });
    ASSERT_TRUE(pumpUntil([&] { return charged; }));
  }
  std::string context() { return log.str().substr(log.str().size() > 6000 ? log.str().size() - 6000 : 0); }

  fs::path scratch;
  std::unique_ptr<testsupport::ServerProcess> server;
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock, 15};
  testsupport::ServerPacedPump pump{loop, clock, [this] { return awaitingServer(); }};
  testsupport::ProcessStateGuard processState;
  std::unique_ptr<shells::ContainerShell> shell;
  std::ostringstream log;
};

TEST_P(MobileStore, ACreditPackBoughtInTheStoreRaisesTheBalanceByItsCredits) {
  signInWithTheStore();
  const int before = credits();
  const ShopItem pack = firstPack();
  ShopData::setItemData(ShopData::getItemById(pack.id));
  ShopData::itemId = pack.id;
  shell->container().gamecontroller()->buyItem(pack.id);
  ASSERT_TRUE(pumpUntil([&] { return !shell->scriptedAlerts()->open().empty(); })) << context();
  EXPECT_EQ(shell->scriptedAlerts()->open()[0].buttons, (std::vector<std::string>{"Buy", "Cancel"}));
  ASSERT_TRUE(shell->scriptedAlerts()->answer("Buy").ok());
  const int expected = before + pack.quantity + pack.saleCredits();
  ASSERT_TRUE(pumpUntil([&] { return credits() == expected; }))
      << credits() << " " << expected << context() << server->log();
  EXPECT_TRUE(pumpUntil([&] { return pendingAtStore() == 0; })) << "consumed once credited";
}

TEST_P(MobileStore, APurchaseChargedInARunThatEndedIsCreditedOnceAtTheNextStart) {
  signInWithTheStore();
  const int before = credits();
  const ShopItem pack = firstPack();
  stop();
  // The store charged it; the run ended before the game server heard of it.
  chargeAtTheStore(pack);
  ASSERT_EQ(pendingAtStore(), 1u);
  signInWithTheStore();
  const int expected = before + pack.quantity + pack.saleCredits();
  ASSERT_TRUE(pumpUntil([&] { return credits() == expected; }))
      << credits() << " " << expected << context() << server->log();
  ASSERT_TRUE(pumpUntil([&] { return pendingAtStore() == 0; }));
  stop();
  signInWithTheStore();
  const auto until = clock.now() + 3000;
  pumpUntil([&] { return clock.now() >= until; });
  EXPECT_EQ(credits(), expected) << "credited once";
}

TEST_P(MobileStore, APurchaseCreditedInARunThatEndedBeforeConsumingItIsConsumedAtTheNextStart) {
  signInWithTheStore();
  const int before = credits();
  const ShopItem pack = firstPack();
  stop();
  chargeAtTheStore(pack);
  // The next run hands it in and the server credits it, but the run ends before the store consumes it.
  start();
  ASSERT_TRUE(pumpUntil([&] { return shell->mobile()->store() != nullptr; })) << context();
  ShopData::credited.removeAllOf(shell->mobile()->store());
  const int expected = before + pack.quantity + pack.saleCredits();
  ASSERT_TRUE(pumpUntil([&] { return credits() == expected; }))
      << credits() << " " << expected << context() << server->log();
  stop();
  ASSERT_EQ(pendingAtStore(), 1u);

  log.str("");
  signInWithTheStore();
  EXPECT_TRUE(pumpUntil([&] { return pendingAtStore() == 0; })) << "consumed at the next start" << context();
  EXPECT_EQ(credits(), expected) << "credited once";
  EXPECT_EQ(log.str().find("error answer to purchaseCompleted"), std::string::npos) << context();
  EXPECT_NE(server->log().find("handed in again shop item " + std::to_string(pack.id)), std::string::npos);
}

// The server credited the purchase and the success showed, but its consume at the store failed: the
// store hands it out again at the next start, where it is consumed without a second success or credit.
TEST_P(MobileStore, ACreditWhoseConsumeFailedIsConsumedAtTheNextStartWithoutASecondSuccess) {
  signInWithTheStore();
  const int before = credits();
  const ShopItem pack = firstPack();
  ASSERT_NO_FATAL_FAILURE(buy(pack));
  const int expected = before + pack.quantity + pack.saleCredits();
  ASSERT_TRUE(pumpUntil([&] { return credits() == expected; }))
      << credits() << " " << expected << context() << server->log();
  // The consume has been asked for, not sent yet: the store's server is gone when it goes out.
  server->restart();
  EXPECT_TRUE(pumpUntil([&] { return successShown(); })) << "the first success shows" << context();
  const auto refused = clock.now() + 1000;  // the consume's connection is refused
  pumpUntil([&] { return clock.now() >= refused; });
  stop();
  ASSERT_EQ(pendingAtStore(), 1u) << "the consume failed";

  log.str("");
  signInWithTheStore();
  EXPECT_TRUE(pumpUntil([&] { return pendingAtStore() == 0; })) << "consumed at the next start" << context();
  const auto until = clock.now() + 2000;
  pumpUntil([&] { return clock.now() >= until; });
  EXPECT_FALSE(successShown()) << "no second success for one payment";
  EXPECT_EQ(credits(), expected) << "credited once";
  EXPECT_EQ(server->log().find("handed in again"), std::string::npos) << "not handed to the server again";
}

TEST_P(MobileStore, AWatchedVideoAddsItsRewardThroughTheServer) {
  signInWithTheStore();
  const int before = credits();
  shell->mobile()->launcher().onShowVideoAdCampaign();
  if (std::string(GetParam().platform) == "ipad") {
    // No ad network is configured on the iPad: the player hears that there is no video.
    ASSERT_TRUE(pumpUntil([&] { return !shell->scriptedAlerts()->open().empty(); }));
    EXPECT_EQ(shell->scriptedAlerts()->open()[0].buttons, std::vector<std::string>{"OK"});
    return;
  }
  ASSERT_TRUE(pumpUntil([&] { return credits() == before + 500; }, std::chrono::seconds(30), true))
      << credits() << context() << server->log();
  EXPECT_NE(server->log().find("rewarded video: 500 credits"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Roads, MobileStore,
                         ::testing::Values(Road{"android", "googleplay"}, Road{"ios", "appstore"},
                                           Road{"ipad", "productstore"}),
                         [](const auto& info) { return std::string(info.param.platform); });

}  // namespace
