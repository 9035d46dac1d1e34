#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/sound/Sound.hpp"
#include "platform/sound/SoundChannel.hpp"

namespace platform::sound {

/**
 * The sound output: a fixed number of voices, each playing one channel at a time. The base class keeps
 * the channels and their ends; an implementation only starts, stops and sets the volume of voices and
 * reports, on the loop's thread, when a voice is free again.
 */
class Mixer {
 public:
  /** The number of sounds that can play at once. */
  static constexpr int kDefaultVoices = 32;

  Mixer(runtime::EventLoop& loop, int voices);
  virtual ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  /**
   * The mixer for this run: SDL's audio output when a device opens, otherwise a silent mixer that
   * plays in clock time (no device, `--headless`, or SDL_AUDIODRIVER naming nothing usable).
   */
  static std::unique_ptr<Mixer> create(runtime::EventLoop& loop, bool silent, int voices = kDefaultVoices);

  /** Reads the sound file `file` as the asset `name`. An error names the file and what was wrong. */
  virtual base::Result<std::shared_ptr<const Sound>> load(const std::string& name,
                                                          const std::filesystem::path& file) = 0;

  /**
   * Starts `sound` at `startMs` (clamped to the sound) with the given volume. Returns none when the
   * mixer refuses: every voice is busy, or the output would not start the sound.
   */
  std::shared_ptr<SoundChannel> play(std::shared_ptr<const Sound> sound, double startMs = 0.0, double volume = 1.0);

  int voices() const { return static_cast<int>(_voices.size()); }
  int busyVoices() const;
  runtime::EventLoop& loop() const { return _loop; }

 protected:
  /** Starts the voice; false when the output refused it (the voice is then free again). */
  virtual bool startVoice(int voice, const Sound& sound, double startMs, double volume) = 0;
  /** Silences the voice; `voiceDone` follows, at once or from the output. */
  virtual void stopVoice(int voice) = 0;
  virtual void setVoiceVolume(int voice, double volume) = 0;

  /**
   * The voice has finished (played out or stopped) and may take a new sound. On the loop's thread only.
   * A channel that was not stopped announces its completion here.
   */
  void voiceDone(int voice);
  /** Stops every voice and cuts the channels loose; implementations call it first in their destructor. */
  void shutDown();

 private:
  friend class SoundChannel;
  void stopChannel(SoundChannel& channel);
  void setChannelVolume(SoundChannel& channel, double volume);

  runtime::EventLoop& _loop;
  std::vector<std::shared_ptr<SoundChannel>> _voices;
  // A voice whose channel was stopped stays busy until the output confirms it is silent.
  std::vector<bool> _releasing;
};

}  // namespace platform::sound
