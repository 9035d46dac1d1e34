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

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "framework/config/ConfigData.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/shop/ShopControllerSmall.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "shells/ContainerShell.hpp"
#include "shells/RegisteredScreens.hpp"
#include "support/ProcessState.hpp"
#include "support/ServerPacedPump.hpp"
#include "support/ServerProcess.hpp"

namespace {

namespace fs = std::filesystem;
using games::videopoker::model::serverdata::ShopData;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using games::videopokercontainer::view::hud::HudState;
using games::videopokercontainer::view::shop::ShopControllerSmall;
using games::videopokercontainer::view::windows::VideoPokerAlertWindow;

class ShopPurchase : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    scratch = fs::temp_directory_path() / ("vp-e2e-shop-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    platform::runtime::Trace::setSink([this](std::string_view line) { log << line << "\n"; });
    platform::store::DataFolder::setPath(scratch / "data");
    framework::sfs::SmartfoxFactory::init(loop);
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(server.cipherKey()).ok());
  }

  void TearDown() override {
    if (shell && shell->container().proxy()) shell->container().proxy()->disconnect();
    shell.reset();
    processState.resetAll();
    fs::remove_all(scratch);
  }

  void start(const std::string& platform, const std::string& screen = "") {
    framework::config::ConfigData::unload();
    framework::language::LangParser::reset();
    VideoPokerNorvelDataModel::reset();
    shells::ContainerShell::Options options;
    options.headless = true;
    options.webHost = server.webHost();
    options.parameters = {{"lang", "en"}, {"platform", platform}};
    if (!screen.empty()) options.parameters["screen"] = screen;
    options.storePublicKey = server.storePublicKey();
    options.screens = &shells::registeredScreens();
    std::ofstream(scratch / "config.xml", std::ios::trunc)
        << "<SmartFoxClient><ip>127.0.0.1</ip><port>" << server.port()
        << "</port><zone>videoPokerNorvelLobby</zone></SmartFoxClient>";
    options.applicationUrl = "file://" + (scratch / "videopoker").string();
    shell = std::make_unique<shells::ContainerShell>(loop, options);
  }

  bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    return pump.until(done, limit);
  }
  bool awaitingServer() const {
    const auto proxy = shell ? shell->container().proxy() : nullptr;
    return proxy && proxy->sfoxConn() && proxy->sfoxConn()->awaitingServer();
  }
  void pumpFor(std::int64_t ms) {
    const auto until = clock.now() + ms;
    pumpUntil([&] { return clock.now() >= until; });
  }

  games::videopokercontainer::controller::VideoPokerNorvelController* controller() {
    return shell ? shell->container().gamecontroller() : nullptr;
  }
  std::shared_ptr<HudState> hud() { return window<HudState>(); }
  template <typename Window>
  std::shared_ptr<Window> window() {
    if (!controller()) return nullptr;
    for (const auto& s : controller()->mainView()->states())
      if (auto found = std::dynamic_pointer_cast<Window>(s)) return found;
    return nullptr;
  }
  void click(const platform::display::DisplayObject& target) {
    const auto b = target.getBounds(nullptr);
    auto& stage = shell->stage();
    stage.pointerMove(b.x + b.width / 2, b.y + b.height / 2);
    stage.pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    stage.pointerUp(b.x + b.width / 2, b.y + b.height / 2);
  }
  void save(const std::string& name) {
    const auto folder = fs::path(VP_BINARY_DIR) / "visual" / "container";
    fs::create_directories(folder);
    const auto file = folder / (name + "_" + std::to_string(shell->stage().stageWidth()) + "x" +
                                std::to_string(shell->stage().stageHeight()) + ".png");
    ASSERT_TRUE(shell->renderer().saveFrame(file.string())) << file;
  }
  /** Signs in, waits for the catalogue and opens the chip shop from the top bar. */
  void openShop(const std::string& platform, const std::string& screen = "") {
    start(platform, screen);
    ASSERT_TRUE(pumpUntil([&] { return hud() && hud()->topBar() && ShopData::result; })) << context();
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
  std::string context() { return log.str().substr(log.str().size() > 6000 ? log.str().size() - 6000 : 0); }

  fs::path scratch;
  testsupport::ServerProcess server{"xml"};
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock, 15};
  // The web host is given a moment of real time each turn.
  testsupport::ServerPacedPump pump{loop, clock, [this] { return awaitingServer(); }, std::chrono::microseconds(300)};
  testsupport::ProcessStateGuard processState;
  std::unique_ptr<shells::ContainerShell> shell;
  std::ostringstream log;
};

TEST_F(ShopPurchase, APackBoughtOnTheWebIsCreditedOnceCountedAndReported) {
  ASSERT_NO_FATAL_FAILURE(openShop("web"));
  save("chip_shop");
  const auto& renderers = hud()->topBar()->shopWindow()->renderers();
  ASSERT_EQ(renderers.size(), 6u);
  const auto pack = std::find_if(renderers.begin(), renderers.end(), [](const auto& r) { return r->id() == 2; });
  ASSERT_NE(pack, renderers.end());
  const int before = VideoPokerNorvelDataModel::me().userData()->userState().fichas();

  click(*(*pack)->clip());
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
  click(*(*pack)->clip());
  ASSERT_TRUE(pumpUntil([&] { return !shell->scriptedAlerts()->open().empty(); })) << context();
  EXPECT_FALSE(window<VideoPokerAlertWindow>()) << "no success before the store charged it";
  ASSERT_TRUE(shell->scriptedAlerts()->answer("Buy").ok());
  ASSERT_NO_FATAL_FAILURE(saveSuccess());
  EXPECT_EQ(VideoPokerNorvelDataModel::me().userData()->userState().fichas(), before + 6050);
}

}  // namespace
