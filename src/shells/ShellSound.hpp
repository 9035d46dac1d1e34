#pragma once

#include <memory>

#include "platform/runtime/EventLoop.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/SoundLibrary.hpp"

namespace shells {

/**
 * The program's sound: the device's mixer in a window (a silent one headless, or when the device
 * refuses), the sound library over it, attached to the sound manager for as long as this lives.
 */
class ShellSound {
 public:
  ShellSound(platform::runtime::EventLoop& loop, bool headless);
  ~ShellSound();
  ShellSound(const ShellSound&) = delete;
  ShellSound& operator=(const ShellSound&) = delete;

 private:
  std::unique_ptr<platform::sound::Mixer> _mixer;
  std::unique_ptr<platform::sound::SoundLibrary> _sounds;
};

}  // namespace shells
