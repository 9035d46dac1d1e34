/*
 * Brings up the services in dependency order, plays scripted input on the stage and turns a script
 * failure into the exit code. A failure to open the library or display throws, while missing sound
 * does not.
 */
#include "shells/ShellRuntime.hpp"

#include <stdexcept>

#include "framework/tools/output.hpp"
#include "platform/net/AppFolder.hpp"

namespace shells {

// Only a reference to the options is kept, so they must outlive this object.
ShellRuntime::ShellRuntime(platform::runtime::EventLoop& loop, const ShellOptions& options, std::pair<int, int> size)
    : _loop(loop), _options(options) {
  const auto app = platform::net::AppFolder::path();
  auto library = platform::assets::AssetLibrary::load(app / "ui", app);
  if (!library) throw std::runtime_error(library.error().message);
  _library = *library;
  if (_options.screens)
    if (auto drawn = _options.screens->check(*_library); !drawn) throw std::runtime_error(drawn.error().message);

  // The renderer is created from the stage, so the stage has to exist first.
  _stage = std::make_shared<platform::display::Stage>(_loop, size.first, size.second);
  platform::render::Renderer::Options view;
  view.headless = _options.headless;
  view.screenshot = _options.screenshot;
  view.screenshotAfterMs = _options.screenshotAfter;
  auto renderer = platform::render::Renderer::create(*_stage, view);
  if (!renderer) throw std::runtime_error(renderer.error().message);
  _renderer = std::move(*renderer);

  _sound = std::make_unique<ShellSound>(_loop, _options.headless);
  _loader = std::make_unique<platform::net::UrlLoader>(_loop);
  _tweener = std::make_unique<platform::tween::Tweener>(_loop);
}

ShellRuntime::~ShellRuntime() {
  // The quit timer captures this object's loop reference, so it goes before the members do.
  stopInput();
  _tweener.reset();
  _sound.reset();
}

void ShellRuntime::startInput(HostCommands hostCommands) {
  if (_options.script) {
    auto script = platform::input::InputScript::load(*_options.script);
    if (!script) throw std::runtime_error(script.error().message);
    _script = std::make_unique<platform::input::InputScriptPlayer>(*_stage, std::move(*script));
    _script->hostCommands = std::move(hostCommands);
    // Connected before start(), so that an error in the very first step is caught too. The failure
    // is only recorded; the loop keeps running.
    _script->sigError.add([this](const std::string& what) {
      framework::tools::output("videopoker: input script: " + what);
      _scriptFailed = true;
    });
    _script->start();
  }
  if (_options.quitAfter) _quitTask = _loop.setTimeout([this] { _loop.quit(); }, *_options.quitAfter);
}

void ShellRuntime::stopInput() {
  _loop.clearTimeout(_quitTask);
  // Clearing both makes a second call harmless: StandaloneShell's destructor calls this, then
  // ~ShellRuntime does again.
  _quitTask = 0;
  _script.reset();
}

int ShellRuntime::run() {
  _loop.run();
  return _scriptFailed ? 1 : 0;
}

}  // namespace shells
