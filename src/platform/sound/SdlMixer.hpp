#pragma once

#include <mutex>
#include <vector>

#include "platform/sound/Mixer.hpp"

struct Mix_Chunk;

namespace platform::sound {

/**
 * The audio output through SDL_mixer. Only one can be open at a time, since SDL_mixer is one per
 * process. The mixer reports finished voices from its own thread; they are queued and handed to the
 * channels on the loop's thread.
 */
class SdlMixer final : public Mixer {
 public:
  /** Opens the audio device; an error when there is none (no driver, no device, or one already open). */
  static base::Result<std::unique_ptr<SdlMixer>> open(runtime::EventLoop& loop, int voices = kDefaultVoices);
  ~SdlMixer() override;

  base::Result<std::shared_ptr<const Sound>> load(const std::string& name, const std::filesystem::path& file) override;

 protected:
  bool startVoice(int voice, const Sound& sound, double startMs, double volume) override;
  void stopVoice(int voice) override;
  void setVoiceVolume(int voice, double volume) override;

 private:
  SdlMixer(runtime::EventLoop& loop, int voices, int frequency, int frameBytes);
  static void onChannelFinished(int voice);
  bool deliverFinished();

  int _frequency;
  int _frameBytes;
  runtime::PollerId _poller = 0;
  // The part of each voice's sound that is playing; freed once the voice is done with it.
  std::vector<Mix_Chunk*> _playing;
  std::mutex _finishedMutex;
  std::vector<int> _finished;
};

}  // namespace platform::sound
