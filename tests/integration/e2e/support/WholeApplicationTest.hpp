#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "games/videopokercontainer/controller/VideoPokerNorvelController.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "shells/ContainerShell.hpp"
#include "support/ProcessState.hpp"
#include "support/ServerPacedPump.hpp"

namespace testsupport {

/**
 * The whole application as a player meets it: the container shell, headless, with the real asset
 * library and string tables, on a virtual clock paced by the server. A test starts it with `launch`,
 * turns it with `pumpUntil` and `pumpFor`, clicks where the player would, closes the HUD's alerts and
 * saves screenshots under visual/container/. Each test brings its own server.
 */
class WholeApplicationTest : public ::testing::Test {
 protected:
  using Controller = games::videopokercontainer::controller::VideoPokerNorvelController;
  using AlertWindow = games::videopokercontainer::view::windows::VideoPokerAlertWindow;
  using HudState = games::videopokercontainer::view::hud::HudState;

  // How long a step may take in real time; the unoptimised sanitizer build draws many times slower.
#if defined(__SANITIZE_ADDRESS__)
  static constexpr std::chrono::seconds kStepLimit{90};
#else
  static constexpr std::chrono::seconds kStepLimit{30};
#endif

  /** `name` tells the test's scratch folder from the others'. */
  explicit WholeApplicationTest(std::string name) : _name(std::move(name)) {}

  void SetUp() override;
  void TearDown() override;

  /**
   * Starts the application with the test's options: headless, the registered screens, English unless
   * the options say otherwise, a connection file naming the game server's port and, when given, an
   * input script.
   */
  void launch(shells::ContainerShell::Options options, int zonePort, const std::string& script = "");
  /** Turns the loop, the clock 10 ms a turn but still while an answer is awaited from the server. */
  bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = kStepLimit);
  void pumpFor(std::int64_t ms);
  bool awaitingServer() const;

  Controller* controller() const;
  /** The controller's state name, "" before it stands. */
  std::string state() const;
  bool signedIn() const { return hud() != nullptr; }
  std::shared_ptr<HudState> hud() const { return window<HudState>(); }
  /** The open window (state of the main view) of that kind, or null. */
  template <typename Window>
  std::shared_ptr<Window> window() const {
    if (!controller()) return nullptr;
    for (const auto& s : controller()->mainView()->states())
      if (auto found = std::dynamic_pointer_cast<Window>(s)) return found;
    return nullptr;
  }
  std::shared_ptr<AlertWindow> alertWindow() const { return window<AlertWindow>(); }
  /** The alert window's title, "" without one. */
  std::string alertTitle() const;

  /** A press and release in the middle of target, as the pointer gives them. */
  void clickOn(const platform::display::DisplayObject& target);
  /** Clicks the alert window's button of that name. */
  void press(const std::shared_ptr<AlertWindow>& window, const char* button);
  /** Closes every window the HUD's alert layer holds (a star earned on the way, a notice). */
  void closeAlerts();

  /** Saves the frame as visual/container/<name>_<width>x<height>.png. */
  void save(const std::string& name);
  /** The log's last lines, for a failure's message. */
  std::string context() const;

  std::filesystem::path scratch;
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock, 15};
  // The web host is given a moment of real time each turn.
  ServerPacedPump pump{loop, clock, [this] { return awaitingServer(); }, std::chrono::microseconds(300)};
  ProcessStateGuard processState;
  std::unique_ptr<shells::ContainerShell> shell;
  std::ostringstream log;

 private:
  std::string _name;
};

}  // namespace testsupport
