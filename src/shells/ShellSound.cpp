/*
 * Picks a mixer, puts the sound library over it and registers that library with the global
 * SoundManager, undoing this in reverse.
 */
#include "shells/ShellSound.hpp"

#include "framework/audio/SoundManager.hpp"
#include "framework/tools/output.hpp"
#include "platform/net/AppFolder.hpp"
#include "platform/sound/SdlMixer.hpp"
#include "platform/sound/SilentMixer.hpp"

namespace shells {

ShellSound::ShellSound(platform::runtime::EventLoop& loop, bool headless) {
  if (!headless) {
    if (auto mixer = platform::sound::SdlMixer::open(loop))
      _mixer = std::move(*mixer);
    else
      framework::tools::output("videopoker: no sound (" + mixer.error().message + ")");
  }
  // Covers both headless runs and a failed open, so the dereference below has a mixer.
  if (!_mixer) _mixer = std::make_unique<platform::sound::SilentMixer>(loop);
  _sounds =
      std::make_unique<platform::sound::SoundLibrary>(*_mixer, platform::net::AppFolder::path() / "assets/sounds");
  framework::audio::SoundManager::attach(_sounds.get());
}

ShellSound::~ShellSound() {
  // Detached first, so the manager is not left holding a deleted library.
  framework::audio::SoundManager::attach(nullptr);
  _sounds.reset();
  _mixer.reset();
}

}  // namespace shells
