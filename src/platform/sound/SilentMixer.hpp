#pragma once

#include <vector>

#include "platform/runtime/Scheduler.hpp"
#include "platform/sound/Mixer.hpp"

namespace platform::sound {

/**
 * A mixer without an output: every sound "plays" for its length on the loop's clock and then ends, so a
 * run without an audio device (or a test on the virtual clock) behaves as one with sound. Sound files
 * are still read and checked, for their length.
 */
class SilentMixer final : public Mixer {
 public:
  explicit SilentMixer(runtime::EventLoop& loop, int voices = kDefaultVoices);
  ~SilentMixer() override;

  base::Result<std::shared_ptr<const Sound>> load(const std::string& name, const std::filesystem::path& file) override;

 protected:
  bool startVoice(int voice, const Sound& sound, double startMs, double volume) override;
  void stopVoice(int voice) override;
  void setVoiceVolume(int, double) override {}

 private:
  std::vector<runtime::TaskId> _ends;
};

}  // namespace platform::sound
