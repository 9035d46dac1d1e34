// The login road of the whole application against a real videopoker-server on loopback: the program's
// container shell, headless, signs a new guest in from the login screen, keeps the guest id, and a
// second start signs in as the same guest; a server stopped mid-session ends in the connection-lost
// window, whose cancel button signs in again. The connecting window, the connection-lost window and
// the signed-in screen are saved as screenshots.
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
#include "games/videopokercontainer/view/states/SignedInState.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "platform/assets/Child.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "shells/ContainerShell.hpp"
#include "shells/RegisteredScreens.hpp"
#include "support/ServerProcess.hpp"

namespace {

namespace fs = std::filesystem;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using games::videopokercontainer::view::states::SignedInState;
using games::videopokercontainer::view::windows::VideoPokerAlertWindow;

class ContainerLoginRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    scratch = fs::temp_directory_path() / ("vp-e2e-login-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    platform::runtime::Trace::setSink([this](std::string_view line) { log << line << "\n"; });
    platform::store::DataFolder::setPath(scratch / "data");
    server = std::make_unique<testsupport::ServerProcess>("xml");
    framework::crypto::QuentaCrypt::clearKey();
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(server->cipherKey()).ok());
    framework::sfs::SmartfoxFactory::init(loop);
    writeConnectionFile();
  }

  void TearDown() override {
    // The one client of the process must not stay connected into the next test.
    if (shell && shell->container().proxy()) shell->container().proxy()->disconnect();
    shell.reset();
    framework::sfs::SmartfoxFactory::reset();
    server.reset();
    fresh();
    framework::crypto::QuentaCrypt::clearKey();
    platform::store::DataFolder::reset();
    platform::runtime::Trace::setSink({});
    fs::remove_all(scratch);
  }

  /** A new process: the settings, the string table, the model and the stores read again. */
  static void fresh() {
    framework::config::ConfigData::unload();
    framework::language::LangParser::reset();
    VideoPokerNorvelDataModel::reset();
    platform::store::LocalStore::closeAll();
  }

  /** The connection file beside the application, naming the server's current port. */
  void writeConnectionFile() {
    std::ofstream(scratch / "config.xml", std::ios::trunc)
        << "<SmartFoxClient><ip>127.0.0.1</ip><port>" << server->port()
        << "</port><zone>videoPokerNorvelLobby</zone></SmartFoxClient>";
  }

  void start() {
    shells::ContainerShell::Options options;
    options.headless = true;
    options.webHost = server->webHost();
    options.parameters = {{"lang", "en"}};
    options.applicationUrl = "file://" + (scratch / "videopoker").string();
    options.screens = &shells::registeredScreens();
    shell = std::make_unique<shells::ContainerShell>(loop, options);
  }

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
  void pumpFor(std::int64_t ms) {
    const auto until = clock.now() + ms;
    pumpUntil([&] { return clock.now() >= until; });
  }

  games::videopokercontainer::controller::VideoPokerNorvelController* controller() {
    return shell ? shell->container().gamecontroller() : nullptr;
  }
  std::string state() { return controller() ? controller()->state() : ""; }
  std::shared_ptr<VideoPokerAlertWindow> alertWindow() {
    if (!controller()) return nullptr;
    for (const auto& s : controller()->mainView()->states())
      if (auto window = std::dynamic_pointer_cast<VideoPokerAlertWindow>(s)) return window;
    return nullptr;
  }
  bool signedIn() {
    return controller() && std::dynamic_pointer_cast<SignedInState>(controller()->mainView()->currentState());
  }

  void press(const std::shared_ptr<VideoPokerAlertWindow>& window, const char* button) {
    const auto target = platform::assets::child<platform::display::Sprite>(
        std::dynamic_pointer_cast<platform::display::Sprite>(window->view()), button);
    const auto b = target->getBounds(nullptr);
    auto& stage = shell->stage();
    stage.pointerMove(b.x + b.width / 2, b.y + b.height / 2);
    stage.pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    stage.pointerUp(b.x + b.width / 2, b.y + b.height / 2);
  }

  void save(const std::string& name) {
    const auto folder = fs::path(VP_BINARY_DIR) / "visual" / "container";
    fs::create_directories(folder);
    ASSERT_TRUE(shell->renderer().saveFrame((folder / (name + ".png")).string()));
  }

  std::string context() {
    const auto text = log.str();
    return text.substr(text.size() > 6000 ? text.size() - 6000 : 0) + server->log();
  }

  fs::path scratch;
  std::unique_ptr<testsupport::ServerProcess> server;
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock, 15};
  std::unique_ptr<shells::ContainerShell> shell;
  std::ostringstream log;
};

TEST_F(ContainerLoginRoad, ANewGuestSignsInIsKnownAgainAndALostServerEndsInAWindowThatReconnects) {
  start();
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
  fresh();
  start();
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

}  // namespace
