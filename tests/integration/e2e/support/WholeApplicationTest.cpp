/*
 * Builds the application shell over a scratch folder of its own, drives it through the pump and
 * reads its state back through the shell's container. SetUp has to run before launch, which writes
 * its files into that folder. The shell exists from launch to TearDown: the controller and proxy
 * queries accept its absence, while clicks and screenshots need it.
 */
#include "support/WholeApplicationTest.hpp"

#include <unistd.h>

#include <fstream>

#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopokercontainer/view/hud/HudAlertLayerController.hpp"
#include "platform/assets/Child.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "shells/RegisteredScreens.hpp"

namespace testsupport {

namespace fs = std::filesystem;

void WholeApplicationTest::SetUp() {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // The process id keeps runs at the same time apart, and the fixture and test names keep tests
  // within one run apart.
  std::string folder = "vp-e2e-" + _name + "-" + std::to_string(::getpid()) + "-" + test;
  for (char& c : folder)
    if (c == '/') c = '-';  // a parameterised test's name
  scratch = fs::temp_directory_path() / folder;
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  platform::runtime::Trace::setSink([this](std::string_view line) { log << line << "\n"; });
  platform::store::DataFolder::setPath(scratch / "data");
  // The login screen's cached login opens a session on the game-server client.
  framework::sfs::SmartfoxFactory::init(loop);
}

void WholeApplicationTest::TearDown() {
  // The proxy is reached through the shell, so it has to be disconnected before the shell is
  // reset.
  if (shell && shell->container().proxy()) shell->container().proxy()->disconnect();
  shell.reset();
  processState.resetAll();  // the client goes before the server it talks to
  fs::remove_all(scratch);
}

void WholeApplicationTest::launch(shells::ContainerShell::Options options, int zonePort, const std::string& script) {
  options.headless = true;
  // emplace keeps a language the test has already set, whereas headless and screens are
  // overwritten.
  options.parameters.emplace("lang", "en");
  options.screens = &shells::registeredScreens();
  // Without a game server the connection file names a port nothing listens on: the login screen's
  // sign-in stays connecting.
  std::ofstream(scratch / "config.xml", std::ios::trunc)
      << "<SmartFoxClient><ip>127.0.0.1</ip><port>" << zonePort
      << "</port><zone>videoPokerNorvelLobby</zone></SmartFoxClient>";
  options.applicationUrl = "file://" + (scratch / "videopoker").string();
  if (!script.empty()) {
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the shell is built.
    std::ofstream(scratch / "start.script") << script;
    options.script = (scratch / "start.script").string();
  }
  shell = std::make_unique<shells::ContainerShell>(loop, options);
}

bool WholeApplicationTest::pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  return pump.until(done, limit);
}

void WholeApplicationTest::pumpFor(std::int64_t ms) { pump.pass(ms, kStepLimit); }

bool WholeApplicationTest::awaitingServer() const {
  // A null at any link means no answer is due, so the pump's clock runs freely before launch and
  // before there is a connection.
  const auto* proxy = shell ? shell->container().proxy() : nullptr;
  return proxy && proxy->sfoxConn() && proxy->sfoxConn()->awaitingServer();
}

WholeApplicationTest::Controller* WholeApplicationTest::controller() const {
  return shell ? shell->container().gamecontroller() : nullptr;
}

std::string WholeApplicationTest::state() const { return controller() ? controller()->state() : ""; }

std::string WholeApplicationTest::alertTitle() const {
  const auto shown = alertWindow();
  return shown ? platform::assets::child<platform::display::TextField>(
                     std::dynamic_pointer_cast<platform::display::Sprite>(shown->view()), "txt_title")
                     ->text()
               : "";
}

void WholeApplicationTest::clickOn(const platform::display::DisplayObject& target) {
  // The bounds are taken once, so all three events hit the same point even if the target reacts to
  // the move. With x 100 and width 40 that is x 120.
  const auto b = target.getBounds(nullptr);
  auto& stage = shell->stage();
  stage.pointerMove(b.x + b.width / 2, b.y + b.height / 2);
  stage.pointerDown(b.x + b.width / 2, b.y + b.height / 2);
  stage.pointerUp(b.x + b.width / 2, b.y + b.height / 2);
}

void WholeApplicationTest::press(const std::shared_ptr<AlertWindow>& shown, const char* button) {
  clickOn(*platform::assets::child<platform::display::Sprite>(
      std::dynamic_pointer_cast<platform::display::Sprite>(shown->view()), button));
}

void WholeApplicationTest::closeAlerts() {
  // The front is read afresh each time and the loop ends only on an empty queue, so closeWindow()
  // has to take its window off it.
  if (auto shown = hud())
    while (!shown->alertLayer()->queue().empty()) shown->alertLayer()->queue().front()->closeWindow();
}

void WholeApplicationTest::save(const std::string& name) {
  const auto folder = fs::path(VP_BINARY_DIR) / "visual" / "container";
  fs::create_directories(folder);
  const auto file = folder / (name + "_" + std::to_string(shell->stage().stageWidth()) + "x" +
                              std::to_string(shell->stage().stageHeight()) + ".png");
  // A failed ASSERT leaves only this method; the calling test goes on.
  ASSERT_TRUE(shell->renderer().saveFrame(file.string())) << file;
}

std::string WholeApplicationTest::context() const {
  const std::string text = log.str();
  // Counts characters, not lines: of 10000 it drops the first 4000, possibly cutting a line in
  // two, and a log of up to 6000 is returned whole.
  return text.substr(text.size() > 6000 ? text.size() - 6000 : 0);
}

}  // namespace testsupport
