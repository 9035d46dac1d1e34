#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenRegistry.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/input/InputScriptPlayer.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/page/HostingPage.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/tween/Tweener.hpp"
#include "shells/ShellSound.hpp"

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
  struct Options {
    bool headless = false;
    std::optional<std::string> screenshot;
    std::int64_t screenshotAfter = 0;
    std::optional<std::string> script;
    std::optional<std::int64_t> quitAfter;
    /** The start-up parameters, which the machine reads as the application's root. */
    std::map<std::string, std::string> parameters;
    /** The program's own address; the connection file is looked up in its folder. */
    std::string applicationUrl;
    /** Base address of the social network's Graph API for ranking pictures (a deployment setting); empty: none. */
    std::string graphUrl;
    /** The machine's area; the stage adds the balance strip above it. */
    int width = 960;
    int height = 640;
    /** The program's screens: the library is checked against them once loaded (none: not checked). */
    const platform::assets::ScreenRegistry* screens = nullptr;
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
  int run();

  platform::display::Stage& stage() { return *_stage; }
  games::videopoker::MainVideoPoker& machine() { return *_machine; }
  platform::render::Renderer& renderer() { return *_renderer; }
  const platform::assets::AssetLibrary& library() const { return *_library; }
  /** The balance the shell shows; none before the player is signed in. */
  std::optional<int> shownCredits() const { return _credits; }
  /** The error pop-up on the stage, or null. */
  const std::shared_ptr<platform::display::Sprite>& errorPopUp() const { return _popUp; }
  /** The hosting page of a machine started with "platform=web"; null otherwise. */
  platform::page::HostingPage* page() const { return _page.get(); }
  /** Whether the input script stopped on a step it could not play. */
  bool scriptFailed() const { return _scriptFailed; }

 private:
  void startScript();
  void showCredits(int credits);
  void showError(int code, const std::string& title, const std::string& text);
  void closeError();

  platform::runtime::EventLoop& _loop;
  Options _options;
  std::shared_ptr<platform::assets::AssetLibrary> _library;
  std::shared_ptr<platform::display::Stage> _stage;
  std::unique_ptr<platform::render::Renderer> _renderer;
  std::unique_ptr<ShellSound> _sound;
  std::unique_ptr<platform::net::UrlLoader> _loader;
  std::unique_ptr<platform::tween::Tweener> _tweener;
  std::unique_ptr<platform::page::HostingPage> _page;
  std::shared_ptr<games::videopoker::MainVideoPoker> _machine;
  std::shared_ptr<platform::display::Sprite> _bar;
  std::shared_ptr<platform::display::TextField> _txtCredits;
  std::optional<int> _credits;
  std::shared_ptr<platform::display::Sprite> _cover;
  std::shared_ptr<platform::display::Sprite> _popUp;
  std::unique_ptr<platform::input::InputScriptPlayer> _script;
  bool _scriptFailed = false;
  platform::runtime::TaskId _quitTask = 0;
  platform::signals::ListenerId _activateListener = 0;
  platform::signals::ListenerId _deactivateListener = 0;
};

}  // namespace shells
