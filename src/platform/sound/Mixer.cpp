/*
 * Hands out voices to channels and tracks when each is free again, leaving the actual output to
 * the derived mixer. A voice is free only when its `_voices` slot is empty and its `_releasing`
 * flag is off. `play` fills the slot; it empties through `voiceDone` when the sound plays out, or
 * through `stopChannel`, after which the flag holds the voice until `voiceDone` confirms the
 * silence.
 */
#include "platform/sound/Mixer.hpp"

#include <algorithm>

#include "platform/runtime/Trace.hpp"
#include "platform/sound/SdlMixer.hpp"
#include "platform/sound/SilentMixer.hpp"

namespace platform::sound {

// A negative count becomes zero voices, and `play` then refuses every sound. `_releasing` takes
// its size from `_voices`, so it must stay declared after it.
Mixer::Mixer(runtime::EventLoop& loop, int voices)
    : _loop(loop), _voices(static_cast<std::size_t>(std::max(voices, 0))), _releasing(_voices.size(), false) {}

std::unique_ptr<Mixer> Mixer::create(runtime::EventLoop& loop, bool silent, int voices) {
  if (!silent) {
    auto opened = SdlMixer::open(loop, voices);
    if (opened) return std::move(opened).value();
    runtime::Trace::write("sound: " + opened.error().message + "; playing silently");
  }
  return std::make_unique<SilentMixer>(loop, voices);
}

Mixer::~Mixer() {
  // Implementations have silenced their voices already; only cut the channels loose here.
  for (auto& channel : _voices)
    if (channel) channel->detach();
}

void Mixer::shutDown() {
  for (std::size_t v = 0; v < _voices.size(); ++v) {
    auto channel = std::move(_voices[v]);
    if (!channel) continue;
    // Emptied and detached before the stop, so an output that calls `voiceDone` at once finds no
    // channel to announce as complete.
    channel->detach();
    stopVoice(static_cast<int>(v));
  }
  std::fill(_releasing.begin(), _releasing.end(), false);
}

std::shared_ptr<SoundChannel> Mixer::play(std::shared_ptr<const Sound> sound, double startMs, double volume) {
  if (!sound) return nullptr;
  std::size_t voice = 0;
  while (voice < _voices.size() && (_voices[voice] || _releasing[voice])) ++voice;
  if (voice == _voices.size()) return nullptr;

  // Out-of-range requests are corrected, not refused: 1500 ms into a 1000 ms sound starts at 1000,
  // and a volume of 1.7 becomes 1.
  startMs = std::clamp(startMs, 0.0, sound->lengthMs());
  volume = std::clamp(volume, 0.0, 1.0);
  const int v = static_cast<int>(voice);
  auto channel = std::make_shared<SoundChannel>(*this, v, sound, startMs, volume);
  _voices[voice] = channel;
  if (!startVoice(v, *sound, startMs, volume)) {
    // A refused start takes back the reservation, leaving the voice free for the next call.
    _voices[voice].reset();
    channel->detach();
    return nullptr;
  }
  return channel;
}

int Mixer::busyVoices() const {
  int busy = 0;
  for (std::size_t v = 0; v < _voices.size(); ++v) busy += (_voices[v] || _releasing[v]) ? 1 : 0;
  return busy;
}

void Mixer::voiceDone(int voice) {
  if (voice < 0 || static_cast<std::size_t>(voice) >= _voices.size()) return;
  const auto v = static_cast<std::size_t>(voice);
  // This is the end of a stopped channel: the voice is released, and no completion is announced.
  if (_releasing[v]) {
    _releasing[v] = false;
    return;
  }
  auto channel = std::move(_voices[v]);
  // The listener may play the sound again or drop the last reference to the channel: both are safe,
  // since the voice is already free and `channel` holds it until the dispatch is over.
  if (channel) channel->finish();
}

void Mixer::stopChannel(SoundChannel& channel) {
  const auto v = static_cast<std::size_t>(channel._voice);
  // A channel that has already ended may carry the number of a voice now playing another sound;
  // comparing the pointers keeps it from stopping that one.
  if (v >= _voices.size() || _voices[v].get() != &channel) return;
  _voices[v].reset();
  // Set before `stopVoice`, which may call `voiceDone` at once; set afterwards, the flag would
  // never be cleared and the voice would be lost.
  _releasing[v] = true;
  stopVoice(channel._voice);
}

void Mixer::setChannelVolume(SoundChannel& channel, double volume) {
  const auto v = static_cast<std::size_t>(channel._voice);
  if (v < _voices.size() && _voices[v].get() == &channel) setVoiceVolume(channel._voice, volume);
}

}  // namespace platform::sound
