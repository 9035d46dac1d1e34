// The whole application's start-up and login road as a player sees them: the program's container
// shell, headless, with the real asset library and string tables, against a real videopoker-server on
// loopback. The load and login screens are saved as screenshots at both design sizes; a server in
// maintenance ends on the maintenance alert; without a web host the native alert shows and, answered
// by the input script, the application starts again. A new guest signs in, is known again at the next
// start, and a server stopped mid-session ends in the connection-lost window, whose cancel button signs
// in again; the connecting window, the signed-in screen and that window are saved too.
//
// The main road: a new guest signs in, sees the lobby and pans its zones, is told why a locked stage
// is closed, enters stage 1, plays ten hands in the machine inside the HUD and goes back to the lobby;
// the credits on the top bar are the balance the server stored after every hand and in the lobby.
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
#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopoker/MainVideoPoker.hpp"
#include "games/videopoker/minijuego/VideoPokerMiniGame.hpp"
#include "games/videopoker/minijuego/view/MiniGameViewController.hpp"
#include "games/videopoker/model/constants/VideoPokerStatus.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/hud/HudAlertLayerController.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/hud/lobby/HudLobbyState.hpp"
#include "games/videopokercontainer/view/hud/machine/HudMachineSubState.hpp"
#include "games/videopokercontainer/view/states/LoadState.hpp"
#include "games/videopokercontainer/view/states/LoginState.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "integration/e2e/DailyBonusSteps.hpp"
#include "platform/assets/Child.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "shells/ContainerShell.hpp"
#include "shells/RegisteredScreens.hpp"
#include "support/ProcessState.hpp"
#include "support/ServerProcess.hpp"
#include "support/StoredAccounts.hpp"
#include "support/WholeApplicationTest.hpp"

namespace {

namespace fs = std::filesystem;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using games::videopokercontainer::view::hud::HudState;
using games::videopokercontainer::view::states::LoadState;
using games::videopokercontainer::view::states::LoginState;
using games::videopokercontainer::view::windows::VideoPokerAlertWindow;

class ContainerStartUp : public testsupport::WholeApplicationTest {
 protected:
  ContainerStartUp() : WholeApplicationTest("container") {}

  void start(const std::string& webHost, std::map<std::string, std::string> parameters = {},
             const std::string& script = "") {
    shells::ContainerShell::Options options;
    options.webHost = webHost;
    options.parameters = std::move(parameters);
    launch(std::move(options), zonePort, script);
  }

  // ---- the HUD ----
  template <class SubState>
  std::shared_ptr<SubState> subState() {
    const auto shown = hud();
    return shown && shown->holder() ? std::dynamic_pointer_cast<SubState>(shown->holder()->currentState()) : nullptr;
  }
  /** The credits the top bar shows, once its count has settled. */
  std::string shownCredits() {
    return platform::assets::child<platform::display::TextField>(hud()->topBar()->view(), "mcCredits/txt_value")
        ->text();
  }
  std::int64_t storedCredits() {
    if (!store) store = std::make_unique<testsupport::StoredAccounts>(server->dataDir());
    return store->credits(VideoPokerNorvelDataModel::me().userData()->id()).value_or(-1);
  }
  /** The machine inside the HUD, once it stands. */
  games::videopoker::MainVideoPoker* machine() {
    return controller() ? dynamic_cast<games::videopoker::MainVideoPoker*>(controller()->currentMachine().machine.get())
                        : nullptr;
  }
  /** A hand: deal, then draw without holding; a double-or-nothing offer is declined. */
  bool playHand() {
    auto* m = machine();
    namespace Status = games::videopoker::model::constants;
    const auto button = [&](const char* name) {
      clickOn(*platform::assets::child<platform::display::DisplayObject>(*m->gameview->layout(),
                                                                         std::string("bottomBarUI/") + name));
    };
    // The double-or-nothing game comes after the result, the hand already over: declined when it asks.
    const auto declineMiniGame = [&] {
      if (auto mini =
              std::dynamic_pointer_cast<games::videopoker::minijuego::VideoPokerMiniGame>(m->gameview->minijuego);
          mini && mini->visible() && !mini->completed() &&
          mini->view().phase() == games::videopoker::minijuego::view::MiniGameViewController::Phase::Choosing)
        clickOn(mini->view().buttonClose());
    };
    // A star earned on the way shows its window over the machine: the player closes it first.
    // A press is taken once the bar takes input again: pressed until the machine moves on.
    const auto pressUntil = [&](const char* state) {
      return pumpUntil([&] {
        if (m->gamemachine->currentState() == state) return true;
        closeAlerts();
        declineMiniGame();
        button("btnDeal");
        pumpFor(250);
        return m->gamemachine->currentState() == state;
      });
    };
    if (!pressUntil(Status::VideoPokerStatus::HOLD)) return false;
    pumpFor(300);
    const auto drawn = [&] { return m->gamemachine->currentState() != Status::VideoPokerStatus::HOLD; };
    if (!pumpUntil([&] {
          if (drawn()) return true;
          closeAlerts();
          button("btnDeal");
          pumpFor(250);
          return drawn();
        }))
      return false;
    return pumpUntil([&] {
      declineMiniGame();
      return m->gamemachine->currentState() == Status::VideoPokerStatus::NEW_GAME;
    });
  }
  /** The program's folder holds the application's assets and texts (stage backgrounds, cards). */
  void besideTheApplication() {
    for (const char* folder : {"assets", "lang"})
      if (!fs::exists(scratch / folder)) fs::create_directory_symlink(fs::path(VP_APP_DIR) / folder, scratch / folder);
  }
  std::unique_ptr<testsupport::StoredAccounts> store;

  std::unique_ptr<testsupport::ServerProcess> server;
  int zonePort = 9;
};

TEST_F(ContainerStartUp, ReachesTheLoginScreenAtBothDesignSizes) {
  server = std::make_unique<testsupport::ServerProcess>("xml");
  for (const char* platform : {"android", "web"}) {
    SCOPED_TRACE(platform);
    processState.restartProgram();
    start(server->webHost(), {{"platform", platform}});
    EXPECT_EQ(shell->stage().stageWidth(), std::string(platform) == "web" ? 1024 : 960);
    ASSERT_TRUE(controller());
    pumpFor(60);
    ASSERT_TRUE(std::dynamic_pointer_cast<LoadState>(controller()->mainView()->currentState()));
    save(std::string("load_") + platform);
    ASSERT_TRUE(pumpUntil([&] { return state() == "login"; })) << context() << server->log();
    pumpFor(1200);  // the cross-fade
    ASSERT_TRUE(std::dynamic_pointer_cast<LoginState>(controller()->mainView()->currentState()));
    EXPECT_FALSE(alertWindow());
    save(std::string("login_") + platform);
    pumpFor(1000);
    EXPECT_EQ(controller()->loginOptions(), std::vector<std::string>{LoginState::TYPE_AUTOLOGIN});
    // After a failed social login the player chooses: the social button and its caption show.
    std::dynamic_pointer_cast<LoginState>(controller()->mainView()->currentState())->resetLogin();
    pumpFor(100);
    save(std::string("login_choice_") + platform);
    shell.reset();
  }
}

TEST_F(ContainerStartUp, AServerInMaintenanceEndsOnTheMaintenanceAlert) {
  server = std::make_unique<testsupport::ServerProcess>("xml");
  std::ofstream(server->dataDir() / "web" / "status.txt", std::ios::trunc) << "0\n";
  start(server->webHost());
  ASSERT_TRUE(pumpUntil([&] { return alertWindow() != nullptr; })) << context();
  pumpFor(1500);
  EXPECT_EQ(alertTitle(), "Maintenance");
  EXPECT_EQ(state(), "main-load");
  save("maintenance");
}

TEST_F(ContainerStartUp, WithoutAWebHostTheNativeAlertShowsAndItsAnswerStartsAgain) {
  // A port nothing listens on: the status file cannot be fetched.
  start("http://127.0.0.1:9", {}, "3000 answer OK\n");
  ASSERT_TRUE(shell->scriptedAlerts());
  ASSERT_TRUE(pumpUntil([&] { return !shell->scriptedAlerts()->shown().empty(); })) << context();
  EXPECT_EQ(shell->scriptedAlerts()->shown()[0].title, "Error");
  EXPECT_EQ(shell->scriptedAlerts()->shown()[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(shell->starts(), 1);
  ASSERT_TRUE(pumpUntil([&] { return shell->starts() == 2; })) << context();
  EXPECT_EQ(state(), "main-load") << "a fresh container checks again";
  ASSERT_TRUE(pumpUntil([&] { return shell->scriptedAlerts()->shown().size() == 2; })) << context();
  EXPECT_FALSE(shell->scriptFailed()) << context();
}

TEST_F(ContainerStartUp, ANewGuestSignsInIsKnownAgainAndALostServerEndsInAWindowThatReconnects) {
  server = std::make_unique<testsupport::ServerProcess>("xml");
  ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(server->cipherKey()).ok());
  zonePort = server->port();
  start(server->webHost());
  ASSERT_TRUE(pumpUntil([&] { return state() == "login"; })) << context();
  pumpFor(1200);
  save("connecting_window");
  ASSERT_TRUE(pumpUntil([&] { return signedIn(); })) << context();
  EXPECT_FALSE(alertWindow()) << context();
  const auto guest = VideoPokerNorvelDataModel::me().getFromSO("tmp_uid");
  ASSERT_TRUE(guest && guest->is_string()) << context();
  const int id = VideoPokerNorvelDataModel::me().userData()->id();
  EXPECT_EQ(guest->get<std::string>(), std::to_string(id));
  pumpFor(1200);  // the cross-fade
  save("signed_in");

  // A second start of the program signs in as the same guest.
  shell->container().proxy()->disconnect();
  shell.reset();
  processState.restartProgram();
  start(server->webHost());
  ASSERT_TRUE(pumpUntil([&] { return signedIn(); })) << context();
  EXPECT_EQ(VideoPokerNorvelDataModel::me().userData()->id(), id);
  EXPECT_EQ(framework::config::ConfigData::me().getValue("username").text(), "an_" + std::to_string(id));

  // The server stops mid-session: the connection-lost window; its cancel button signs in again.
  server->restart();
  ASSERT_TRUE(pumpUntil([&] { return alertWindow() != nullptr; })) << context();
  EXPECT_EQ(alertWindow()->type(), "yes-no");
  pumpFor(1000);
  save("connection_lost");
  // The restarted server listens on another port: the deployment's address moves with it.
  framework::config::ConfigData::me().setValue("port", server->port());
  const auto window = alertWindow();
  press(window, VideoPokerAlertWindow::BTN_NO);
  ASSERT_TRUE(pumpUntil([&] { return !alertWindow() || alertWindow() != window; })) << context();
  ASSERT_TRUE(pumpUntil([&] { return signedIn() && controller()->mainView()->currentState(); })) << context();
  ASSERT_TRUE(pumpUntil([&] { return shell->container().proxy()->connected(); })) << context();
  EXPECT_EQ(VideoPokerNorvelDataModel::me().userData()->id(), id);
}

TEST_F(ContainerStartUp, ANewGuestPlaysTenHandsInStageOneAndTheTopBarShowsTheStoredBalance) {
  using games::videopokercontainer::view::hud::lobby::HudLobbyState;
  using games::videopokercontainer::view::hud::machine::HudMachineSubState;
  server = std::make_unique<testsupport::ServerProcess>("xml");
  ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(server->cipherKey()).ok());
  zonePort = server->port();
  besideTheApplication();
  // The web page's menu stands further in than the phones' (at 1024 x 768 it covered the machine's sound button).
  for (const auto& [screen, device] : {std::pair{"960x640", "android"}, {"1024x768", "android"}, {"1024x768", "web"}}) {
    SCOPED_TRACE(std::string(screen) + " " + device);
    processState.restartProgram();
    // A new guest each time.
    platform::store::DataFolder::setPath(scratch / ("data-" + std::string(screen) + "-" + device));
    start(server->webHost(), {{"screen", screen}, {"platform", device}});
    ASSERT_TRUE(pumpUntil([&] { return subState<HudLobbyState>() != nullptr; })) << context();
    // The new guest's first day of the daily bonus comes first.
    ASSERT_TRUE(e2etest::collectDailyBonus(
        shell->stage(), [this] { return hud(); }, [this](const auto& done) { return pumpUntil(done); }))
        << context();
    pumpFor(1500);  // the cross-fades
    EXPECT_EQ(shownCredits(), std::to_string(storedCredits())) << "in the lobby after signing in";
    save("lobby_zone1");

    // The HUD tutorial over the lobby goes at the player's touch.
    const auto tutorial = hud()->tutorial();
    ASSERT_TRUE(tutorial);
    clickOn(*tutorial->clip());
    pumpFor(200);
    EXPECT_FALSE(hud()->tutorial());
    EXPECT_EQ(tutorial->parent(), nullptr);

    // Panned zone by zone to the last and back: each zone shown.
    auto lobby = subState<HudLobbyState>();
    for (int zone = 2; zone <= HudLobbyState::ZONES; ++zone) {
      clickOn(*lobby->world().panButtons().right());
      pumpFor(700);
      EXPECT_EQ(lobby->world().currentZone(), zone);
      save("lobby_zone" + std::to_string(zone));
    }
    for (int zone = HudLobbyState::ZONES; zone > 1; --zone) {
      clickOn(*lobby->world().panButtons().left());
      pumpFor(700);
    }
    EXPECT_EQ(lobby->world().currentZone(), 1);

    // A locked stage says why it is closed, in a passing message.
    clickOn(*lobby->slot(2));
    pumpFor(1100);
    ASSERT_FALSE(hud()->alerts().empty());
    EXPECT_EQ(hud()->alerts().back().first, "generic");
    save("lobby_locked_stage");
    ASSERT_TRUE(pumpUntil([&] { return !hud()->alertLayer()->running(); })) << "the message passes";

    // Stage 1: the machine in the HUD.
    clickOn(*lobby->slot(1));
    ASSERT_TRUE(pumpUntil([&] {
      return machine() && machine()->gamemachine && machine()->gamemachine->currentLadder() >= 0;
    })) << context();
    pumpFor(1500);
    if (const auto& tutorial = machine()->gameview->tutorial; tutorial && tutorial->parent())
      if (auto clip = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(tutorial->getChildAt(0)))
        if (auto skip = clip->getChildByName("btnSkip")) clickOn(*skip);
    pumpFor(500);
    lobby.reset();
    save("machine_in_hud");
    // The HUD's menu button, which stays on its bar, covers none of the machine bar's buttons.
    const auto menuButton = hud()->bottomBar()->menu()->button()->getBounds(nullptr);
    for (const char* name : {"btnSound", "btnRanking", "btnBet", "btnBetMax", "btnDeal"}) {
      const auto button = platform::assets::child<platform::display::DisplayObject>(
          machine()->gameview->layout(), std::string("bottomBarUI/") + name);
      EXPECT_TRUE(menuButton.intersection(button->getBounds(nullptr)).isEmpty()) << "the menu over " << name;
    }
    for (int hand = 1; hand <= 10; ++hand) {
      ASSERT_TRUE(playHand()) << "hand " << hand << " stopped in state " << machine()->gamemachine->currentState()
                              << "\n"
                              << context();
      pumpFor(1200);  // the count of the credits
      EXPECT_EQ(shownCredits(), std::to_string(storedCredits())) << "after hand " << hand;
    }
    save("machine_after_ten_hands");

    // Back to the lobby, where the top bar still shows the stored balance.
    clickOn(*subState<HudMachineSubState>()->backButton());
    ASSERT_TRUE(pumpUntil([&] { return subState<HudLobbyState>() != nullptr; })) << context();
    pumpFor(1500);
    EXPECT_EQ(controller()->currentMachine().machine, nullptr);
    EXPECT_EQ(shownCredits(), std::to_string(storedCredits())) << "back in the lobby";

    // The free bonus collected (the top bar's action): the countdown runs to the next one.
    hud()->topBar()->sigAction.dispatch("bonus-collect");
    pumpFor(2500);
    EXPECT_EQ(shownCredits(), std::to_string(storedCredits())) << "after the free bonus";
    save("top_bar_countdown");
    shell->container().proxy()->disconnect();
    shell.reset();
  }
}

}  // namespace
