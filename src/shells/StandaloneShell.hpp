#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/page/HostingPage.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "shells/ShellRuntime.hpp"

namespace games::videopoker {
class MainVideoPoker;
}

namespace shells {

/**
 * The desktop program around a machine that runs on its own: the stage in a window (or headless), the
 * sound output, the asset library and the loader, the machine as the root of the display, and what a
 * container would otherwise give the player: the balance of credits and a pop-up for every error the
 * machine reports, with a button that goes on (close, or reconnect and retry what failed).
 *
 * It also plays an input script, saves a screenshot and quits after a time when asked to.
 * The process-wide set-up (cipher key, analytics, game-server client) is the caller's.
 */
class StandaloneShell {
 public:
  struct Options : ShellOptions {
    /** The machine's area; the stage adds the balance strip above it. */
    int width = 960;
    int height = 640;
  };

  /** Names of what the shell puts on the stage, for input scripts and tests. */
  static constexpr const char* MACHINE = "machine";
  static constexpr const char* BAR = "balanceBar";
  /** The strip above the machine that shows the balance. */
  static constexpr int BAR_HEIGHT = 48;
  static constexpr const char* ERROR_POPUP = "errorPopUp";

  /** The balance strip and the cover under an error pop-up, as the shell binds them. */
  static constexpr const char* TXT_CREDITS = "txtCredits";
  static constexpr platform::assets::ChildSpec BAR_CHILDREN[] = {{TXT_CREDITS, platform::assets::ChildKind::Text}};
  static constexpr platform::assets::ScreenSpec BAR_SCREEN{"StandaloneShell balance bar", "UIStandaloneBar",
                                                           BAR_CHILDREN};
  static constexpr platform::assets::ScreenSpec COVER_SCREEN{"StandaloneShell error cover", "DimmingCover"};

  /**
   * Loads the asset library from the application folder's ui/, opens the window or the off-screen
   * surface and the sound output, and puts the machine on the stage, which starts it.
   * @throws std::runtime_error naming the problem when the library (or a registered screen's part of
   * it) or the display cannot be opened.
   */
  StandaloneShell(platform::runtime::EventLoop& loop, Options options);
  ~StandaloneShell();
  StandaloneShell(const StandaloneShell&) = delete;
  StandaloneShell& operator=(const StandaloneShell&) = delete;

  /** Runs the loop until the window closes or the quit time; 0, or 1 when the input script failed. */
  int run() { return _runtime.run(); }

  platform::display::Stage& stage() { return _runtime.stage(); }
  games::videopoker::MainVideoPoker& machine() { return *_machine; }
  platform::render::Renderer& renderer() { return _runtime.renderer(); }
  /** What moves on the stage: a test waits for a sliding panel to stand before it presses one of its buttons. */
  platform::tween::Tweener& tweener() { return _runtime.tweener(); }
  const platform::assets::AssetLibrary& library() const { return _runtime.library(); }
  /** The balance the shell shows; none before the player is signed in. */
  std::optional<int> shownCredits() const { return _credits; }
  /** The error pop-up on the stage, or null. */
  const std::shared_ptr<platform::display::Sprite>& errorPopUp() const { return _popUp; }
  /** The hosting page of a machine started with "platform=web"; null otherwise. */
  platform::page::HostingPage* page() const { return _page.get(); }
  /** Whether the input script stopped on a step it could not play. */
  bool scriptFailed() const { return _runtime.scriptFailed(); }

 private:
  void showCredits(int credits);
  void showError(int code, const std::string& title, const std::string& text);
  void closeError();

  platform::runtime::EventLoop& _loop;
  Options _options;
  /** Before everything that draws on its stage or loads through it: made first, gone last. */
  ShellRuntime _runtime;
  std::unique_ptr<platform::page::HostingPage> _page;
  std::shared_ptr<games::videopoker::MainVideoPoker> _machine;
  std::shared_ptr<platform::display::Sprite> _bar;
  std::shared_ptr<platform::display::TextField> _txtCredits;
  std::optional<int> _credits;
  std::shared_ptr<platform::display::Sprite> _cover;
  std::shared_ptr<platform::display::Sprite> _popUp;
  platform::signals::ListenerId _activateListener = 0;
  platform::signals::ListenerId _deactivateListener = 0;
};

}  // namespace shells
