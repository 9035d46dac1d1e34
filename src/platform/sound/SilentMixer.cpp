/*
 * Plays each voice as a timer: starting one schedules a timeout for the rest of the sound, and the
 * timeout reports the voice done to the base mixer. `_ends` holds the pending timeout per voice, 0
 * for none, so a stop can cancel it.
 */
#include "platform/sound/SilentMixer.hpp"

#include <cmath>

#include "platform/sound/WavFile.hpp"

namespace platform::sound {

SilentMixer::SilentMixer(runtime::EventLoop& loop, int voices)
    : Mixer(loop, voices), _ends(static_cast<std::size_t>(this->voices()), 0) {}

// Shuts down while `_ends` and the overrides exist; from the base destructor, virtual calls would
// no longer reach them.
SilentMixer::~SilentMixer() { shutDown(); }

base::Result<std::shared_ptr<const Sound>> SilentMixer::load(const std::string& name,
                                                             const std::filesystem::path& file) {
  auto length = WavFile::lengthMs(file);
  if (!length) return length.error();
  return std::make_shared<const Sound>(name, *length);
}

bool SilentMixer::startVoice(int voice, const Sound& sound, double startMs, double) {
  // A 1500 ms sound started at 400 ms gets a timeout of 1100.
  const auto remaining = static_cast<std::int64_t>(std::llround(sound.lengthMs() - startMs));
  _ends[static_cast<std::size_t>(voice)] = loop().setTimeout(
      [this, voice] {
        // Zeroed first, so that the slot names no fired timer while voiceDone runs.
        _ends[static_cast<std::size_t>(voice)] = 0;
        voiceDone(voice);
      },
      remaining);
  return true;
}

void SilentMixer::stopVoice(int voice) {
  auto& end = _ends[static_cast<std::size_t>(voice)];
  if (end) loop().clearTimeout(end);
  end = 0;
  voiceDone(voice);
}

}  // namespace platform::sound
