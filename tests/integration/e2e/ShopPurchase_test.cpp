// A chip pack bought on the web road as a player buys it: the whole application headless against a
// real videopoker-server, whose web host is the page's payment service. The pack's click sends
// "purchasePack", the page pays and hands back the signed request, the server credits it once, the
// top bar counts to the new balance, the success alert shows on the server's word and the payment
// report reaches the web host; on a phone the store's confirmation comes first. The chip shop, the
// success alert and the small out-of-chips shop are saved at both design sizes under visual/container/.
//
// The program runs on a virtual clock that moves 10 ms a turn while the server answers in real time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/shop/ShopControllerSmall.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "integration/e2e/DailyBonusSteps.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "shells/ContainerShell.hpp"
#include "shells/RegisteredScreens.hpp"
#include "support/ProcessState.hpp"
#include "support/ServerProcess.hpp"
#include "support/WholeApplicationTest.hpp"

namespace {

namespace fs = std::filesystem;
using games::videopoker::model::serverdata::ShopData;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using games::videopokercontainer::view::hud::HudState;
using games::videopokercontainer::view::shop::ShopControllerSmall;
using games::videopokercontainer::view::windows::VideoPokerAlertWindow;

class ShopPurchase : public testsupport::WholeApplicationTest {
 protected:
  ShopPurchase() : WholeApplicationTest("shop") {}

  void SetUp() override {
    WholeApplicationTest::SetUp();
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(server.cipherKey()).ok());
  }

  void start(const std::string& platform, const std::string& screen = "") {
    processState.restartProgram();
    shells::ContainerShell::Options options;
    options.webHost = server.webHost();
    options.parameters = {{"lang", "en"}, {"platform", platform}};
    if (!screen.empty()) options.parameters["screen"] = screen;
    options.storePublicKey = server.storePublicKey();
    launch(std::move(options), server.port());
  }

  /** The HUD, also while a window stands over it. */
  std::shared_ptr<HudState> hud() { return window<HudState>(); }
  /** Signs in, waits for the catalogue and opens the chip shop from the top bar. */
  void openShop(const std::string& platform, const std::string& screen = "") {
    start(platform, screen);
    ASSERT_TRUE(pumpUntil([&] { return hud() && hud()->topBar() && ShopData::result; })) << context();
    // The new guest's first day of the daily bonus comes first; signed in again the same day, none is offered.
    if (!dailyBonusCollected) {
      ASSERT_TRUE(e2etest::collectDailyBonus(
          shell->stage(), [this] { return hud(); }, [this](const auto& done) { return pumpUntil(done); }))
          << context();
      dailyBonusCollected = true;
    }
    pumpFor(1500);  // the cross-fade
    hud()->topBar()->onShowShop();
    ASSERT_TRUE(hud()->topBar()->shopWindow());
    pumpFor(300);
  }
  /** Waits for the success alert on the server's word and saves it once it has settled. */
  void saveSuccess() {
    ASSERT_TRUE(pumpUntil([&] {
      const auto alert = window<VideoPokerAlertWindow>();
      return alert && alert->type() == "success";
    })) << context()
        << server.log();
    pumpFor(1500);
    save("purchase_success");
  }

  testsupport::ServerProcess server{"xml"};
  bool dailyBonusCollected = false;
};

TEST_F(ShopPurchase, APackBoughtOnTheWebIsCreditedOnceCountedAndReported) {
  ASSERT_NO_FATAL_FAILURE(openShop("web"));
  save("chip_shop");
  const auto reports = shell->page()->callsOf("gaTrackEvent");
  EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [](const auto& call) {
    return call.args.size() == 3 && call.args[1] == "Compra" && call.args[2] == "Usuario abre ventana";
  })) << "the hosting page hears of the shop";
  const auto& renderers = hud()->topBar()->shopWindow()->renderers();
  ASSERT_EQ(renderers.size(), 6u);
  const auto pack = std::find_if(renderers.begin(), renderers.end(), [](const auto& r) { return r->id() == 2; });
  ASSERT_NE(pack, renderers.end());
  const int before = VideoPokerNorvelDataModel::me().userData()->userState().fichas();

  clickOn(*(*pack)->clip());
  ASSERT_NO_FATAL_FAILURE(saveSuccess());

  // 5500 credits and the sale's 10 %, as the server stored and answered them.
  EXPECT_EQ(VideoPokerNorvelDataModel::me().userData()->userState().fichas(), before + 6050);
  EXPECT_EQ(hud()->topBar()->credits().target(), before + 6050) << "the top bar counts to the new balance";
  EXPECT_EQ(ShopData::itemId, -1) << "the selection ends with the server's answer";
  ASSERT_TRUE(pumpUntil([&] { return server.log().find("payment report: user an_") != std::string::npos; }));
  EXPECT_NE(server.log().find("platform web, error false, 2 item(s) [web, "), std::string::npos) << server.log();
  EXPECT_NE(server.log().find("bought shop item 2"), std::string::npos);
}

// The phone's shop at its size; the small out-of-chips shop at both design sizes.
TEST_F(ShopPurchase, OnAPhoneTheShopAndTheSmallShopShowTheirOffers) {
  for (const std::string screen : {"960x640", "1024x768"}) {
    SCOPED_TRACE(screen);
    if (shell) {
      shell->container().proxy()->disconnect();
      shell.reset();
    }
    ASSERT_NO_FATAL_FAILURE(openShop("android", screen));
    // The web page's shop is the one kept at 1024 x 768.
    if (screen == "960x640") save("chip_shop");
    EXPECT_EQ(hud()->topBar()->shopWindow()->renderers().size(), 6u);
    hud()->topBar()->closeShop();
    controller()->handleError(14, "", "");
    ASSERT_TRUE(pumpUntil([&] { return window<ShopControllerSmall>() != nullptr; }));
    pumpFor(1000);
    save("small_shop");
    ASSERT_TRUE(window<ShopControllerSmall>()->offer());
    EXPECT_EQ(window<ShopControllerSmall>()->offer()->id(), 31) << "the daily offer marked for it";
  }
}

// A pack bought in the phone's store: its confirmation, then the success on the server's word.
TEST_F(ShopPurchase, OnAPhoneAPackConfirmedInTheStoreShowsItsSuccessOnceCredited) {
  ASSERT_NO_FATAL_FAILURE(openShop("android"));
  const auto& renderers = hud()->topBar()->shopWindow()->renderers();
  const auto pack = std::find_if(renderers.begin(), renderers.end(), [](const auto& r) { return r->id() == 2; });
  ASSERT_NE(pack, renderers.end());
  const int before = VideoPokerNorvelDataModel::me().userData()->userState().fichas();
  clickOn(*(*pack)->clip());
  ASSERT_TRUE(pumpUntil([&] { return !shell->scriptedAlerts()->open().empty(); })) << context();
  EXPECT_FALSE(window<VideoPokerAlertWindow>()) << "no success before the store charged it";
  ASSERT_TRUE(shell->scriptedAlerts()->answer("Buy").ok());
  ASSERT_NO_FATAL_FAILURE(saveSuccess());
  EXPECT_EQ(VideoPokerNorvelDataModel::me().userData()->userState().fichas(), before + 6050);
}

}  // namespace
