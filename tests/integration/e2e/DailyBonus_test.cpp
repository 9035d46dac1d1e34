// The daily bonus as a new guest meets it: the whole application headless against a real
// videopoker-server. The first login offers day 1; the player collects it on its tile, the top bar
// shows the balance the server stored, and the window closes by itself. Offered again the same day,
// the server refuses the collection: the window says nothing was paid and no credit moves.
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
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "integration/e2e/DailyBonusSteps.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "shells/ContainerShell.hpp"
#include "shells/RegisteredScreens.hpp"
#include "support/ProcessState.hpp"
#include "support/ServerProcess.hpp"
#include "support/StoredAccounts.hpp"

namespace {

namespace fs = std::filesystem;
using games::videopokercontainer::dailybonus::VideoPokerNorvelDailyBonus;
using games::videopokercontainer::model::VideoPokerBonusDailyData;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using games::videopokercontainer::view::hud::HudState;

// Each turn of the test moves three things: the event loop, the virtual clock and, in real time,
// the server process. Steps wait through pumpUntil, and results are compared in three places: the
// window's state, the client's model and the server's stored accounts.
class DailyBonusRoad : public ::testing::Test {
 protected:
  // The folder, trace sink, data path, socket factory and cipher key are all set before the shell
  // is built at the end. A failed key assertion leaves this method early with shell still null,
  // which TearDown allows for.
  void SetUp() override {
    // The process id keeps parallel runs apart; clearing first removes what an earlier run with
    // the same id left, so the guest starts without stored data.
    scratch = fs::temp_directory_path() / ("vp-e2e-daily-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    platform::runtime::Trace::setSink([this](std::string_view line) { log << line << "\n"; });
    platform::store::DataFolder::setPath(scratch / "data");
    framework::sfs::SmartfoxFactory::init(loop);
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(server.cipherKey()).ok());
    shells::ContainerShell::Options options;
    options.headless = true;
    options.webHost = server.webHost();
    options.parameters = {{"lang", "en"}, {"platform", "android"}};
    options.screens = &shells::registeredScreens();
    // Written at run time because the port is known only once the server member has started.
    std::ofstream(scratch / "config.xml", std::ios::trunc)
        << "<SmartFoxClient><ip>127.0.0.1</ip><port>" << server.port()
        << "</port><zone>videoPokerNorvelLobby</zone></SmartFoxClient>";
    options.applicationUrl = "file://" + (scratch / "videopoker").string();
    shell = std::make_unique<shells::ContainerShell>(loop, options);
  }

  // The connection is closed while the container that holds the proxy still exists, and the shell
  // goes before the process-wide state is reset.
  void TearDown() override {
    if (shell && shell->container().proxy()) shell->container().proxy()->disconnect();
    shell.reset();
    processState.resetAll();
    fs::remove_all(scratch);
  }

  // The limit counts real time, since the server answers in real time. A turn sleeps at least 300
  // microseconds and adds 10 ms of virtual time, so 30 seconds allow at most 100,000 turns, or
  // 1,000 virtual seconds. A condition that already holds returns true without a turn.
  bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      loop.runOnce();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      clock.advance(10);
    }
    return true;
  }

  // Null until the controller exists and a HudState is among its states, so waiting conditions can
  // call it from the first turn.
  std::shared_ptr<HudState> hud() {
    const auto* controller = shell->container().gamecontroller();
    if (!controller) return nullptr;
    for (const auto& s : controller->mainView()->states())
      if (auto found = std::dynamic_pointer_cast<HudState>(s)) return found;
    return nullptr;
  }
  std::shared_ptr<VideoPokerNorvelDailyBonus> dailyWindow() { return e2etest::dailyBonusWindow(hud()); }
  void click(const platform::display::DisplayObject& target) { e2etest::clickAt(shell->stage(), target); }
  bool reachable(const platform::display::DisplayObject& target) { return e2etest::reachable(shell->stage(), target); }
  // Reads the number the count is heading for, so no wait for the animation is needed. The HUD
  // must already stand.
  int shownCredits() { return hud()->topBar()->credits().target(); }
  int modelCredits() { return VideoPokerNorvelDataModel::me().userData()->userState().fichas(); }
  // Keeps the log's last 6000 characters: with 6500 it starts at 500, and a shorter log is given
  // whole.
  std::string context() { return log.str().substr(log.str().size() > 6000 ? log.str().size() - 6000 : 0); }

  fs::path scratch;
  testsupport::ServerProcess server{"xml"};
  // Declared before the loop that is built on it, so it is also destroyed after it; the shell,
  // declared later still, goes before both.
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock, 15};
  testsupport::ProcessStateGuard processState;
  std::unique_ptr<shells::ContainerShell> shell;
  std::ostringstream log;
};

TEST_F(DailyBonusRoad, ANewGuestCollectsDayOneOnceAndTheTopBarShowsTheStoredBalance) {
  ASSERT_TRUE(pumpUntil([&] { return dailyWindow() && dailyWindow()->parent(); })) << context() << server.log();
  auto window = dailyWindow();
  EXPECT_EQ(window->today(), 1) << "a new guest starts the cycle";
  VideoPokerBonusDailyData record;
  // Keeps the record behind the offer, both for the expected amount and to offer it again below.
  for (const auto& [type, data] : hud()->alerts())
    if (type == "daily-bonus") record = std::any_cast<VideoPokerBonusDailyData>(data);
  ASSERT_EQ(record.idBonus(), 1);

  const int id = VideoPokerNorvelDataModel::me().userData()->id();
  testsupport::StoredAccounts stored(server.dataDir());
  // Read before the click, as the collection changes the stored balance.
  const auto before = stored.credits(id);
  ASSERT_TRUE(before);
  ASSERT_TRUE(pumpUntil([&] { return reachable(window->day(1)); }));  // slid in, the screen's cover gone
  click(window->day(1));
  // Either outcome ends the wait, so a refusal fails at the next assertion with the log instead of
  // running out the time limit.
  ASSERT_TRUE(pumpUntil([&] { return window->step() != VideoPokerNorvelDailyBonus::Step::Collecting; }))
      << context() << server.log();
  ASSERT_EQ(window->step(), VideoPokerNorvelDailyBonus::Step::Collected) << context() << server.log();
  EXPECT_EQ(window->rewardLabel()->text(), "You won " + std::to_string(record.currentAmmount()) + " credits!");
  // With 1000 before and a reward of 200, the store, the model and the top bar must all say 1200.
  EXPECT_EQ(*stored.credits(id), *before + record.currentAmmount());
  EXPECT_EQ(modelCredits(), *stored.credits(id));
  EXPECT_EQ(shownCredits(), *stored.credits(id)) << "the top bar counts to the stored balance";
  ASSERT_TRUE(pumpUntil([&] { return !dailyWindow(); })) << "the window closes by itself";

  // Offered again the same day (a stale record): the server refuses, and nothing moves.
  hud()->notify("daily-bonus", std::any(record));
  ASSERT_TRUE(pumpUntil([&] { return dailyWindow() && reachable(dailyWindow()->day(1)); }));
  // The second offer has its own window; the old pointer still refers to the first, whose step was
  // Collected.
  window = dailyWindow();
  click(window->day(1));
  ASSERT_TRUE(pumpUntil([&] { return window->step() == VideoPokerNorvelDailyBonus::Step::Failed; }))
      << context() << server.log();
  EXPECT_EQ(window->rewardLabel()->text(), framework::language::LangParser::me().getString("IDS_DAILY_BONUS_ERROR"));
  // Still one reward above the start: 1200 in the example, not 1400.
  EXPECT_EQ(*stored.credits(id), *before + record.currentAmmount());
  EXPECT_EQ(modelCredits(), *stored.credits(id));
  EXPECT_EQ(shownCredits(), *stored.credits(id));
  EXPECT_TRUE(pumpUntil([&] { return !dailyWindow(); })) << "it closes all the same";
}

}  // namespace
