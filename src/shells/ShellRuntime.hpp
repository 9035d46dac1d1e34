#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenRegistry.hpp"
#include "platform/base/Result.hpp"
#include "platform/display/Stage.hpp"
#include "platform/input/InputScriptPlayer.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/tween/Tweener.hpp"
#include "shells/ShellSound.hpp"

namespace shells {

/** What both desktop programs take from the command line and the deployment alike. */
struct ShellOptions {
  bool headless = false;
  std::optional<std::string> screenshot;
  std::int64_t screenshotAfter = 0;
  std::optional<std::string> script;
  std::optional<std::int64_t> quitAfter;
  /** The start-up parameters, which the application reads as its root's. */
  std::map<std::string, std::string> parameters;
  /** The program's own address; the connection file is looked up in its folder. */
  std::string applicationUrl;
  /** The social network's Graph API base address for ranking pictures (a deployment setting); empty: none. */
  std::string graphUrl;
  /** The program's screens: the library is checked against them once loaded (none: not checked). */
  const platform::assets::ScreenRegistry* screens = nullptr;
};

/**
 * What every desktop program starts the same way, in this order: the asset library from the application
 * folder's ui/ (checked against the registered screens), the stage in a window or off-screen with its
 * renderer and screenshot, the sound output, the loader and the tweener; and, once the program has put
 * its root on the stage, the input script and the quit time.
 */
class ShellRuntime {
 public:
  using HostCommands = std::function<platform::base::Status(const std::string& verb, const std::string& rest)>;

  /** @throws std::runtime_error naming the problem when the library or the display cannot be opened. */
  ShellRuntime(platform::runtime::EventLoop& loop, const ShellOptions& options, std::pair<int, int> size);
  ~ShellRuntime();
  ShellRuntime(const ShellRuntime&) = delete;
  ShellRuntime& operator=(const ShellRuntime&) = delete;

  /**
   * Plays the options' input script, if any (its "answer" and "page" steps go to hostCommands), and arms
   * the quit time. @throws std::runtime_error when the script cannot be read.
   */
  void startInput(HostCommands hostCommands = {});
  /** Drops the remaining steps and the quit time: the first thing a program does as it ends. */
  void stopInput();
  /** Runs the loop until the window closes or the quit time; 0, or 1 when the input script failed. */
  int run();

  platform::assets::AssetLibrary& library() { return *_library; }
  const platform::assets::AssetLibrary& library() const { return *_library; }
  platform::display::Stage& stage() { return *_stage; }
  platform::render::Renderer& renderer() { return *_renderer; }
  platform::net::UrlLoader& loader() { return *_loader; }
  platform::tween::Tweener& tweener() { return *_tweener; }
  bool scriptFailed() const { return _scriptFailed; }

 private:
  platform::runtime::EventLoop& _loop;
  const ShellOptions& _options;
  std::shared_ptr<platform::assets::AssetLibrary> _library;
  std::shared_ptr<platform::display::Stage> _stage;
  std::unique_ptr<platform::render::Renderer> _renderer;
  std::unique_ptr<ShellSound> _sound;
  std::unique_ptr<platform::net::UrlLoader> _loader;
  std::unique_ptr<platform::tween::Tweener> _tweener;
  std::unique_ptr<platform::input::InputScriptPlayer> _script;
  bool _scriptFailed = false;
  platform::runtime::TaskId _quitTask = 0;
};

}  // namespace shells
