/*
 * Plays sounds through SDL_mixer and brings the end of each voice back to the loop's thread.
 * `startVoice` plays a chunk that borrows the sound's samples. When it ends, `onChannelFinished`
 * queues the voice number and wakes the loop, whose poller runs `deliverFinished` to free the
 * chunk and tell the base class. `_finished` is shared between threads under `_finishedMutex`,
 * while `_playing` belongs to the loop's thread.
 */
#include "platform/sound/SdlMixer.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <system_error>

namespace platform::sound {

namespace {

// SDL_mixer's finish callback carries no context, so the open mixer is found here.
std::mutex gInstanceMutex;
SdlMixer* gInstance = nullptr;

// Scales 0..1 to SDL_mixer's whole-number range of 0 to 128: 0.5 gives 64.
int toMixVolume(double volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

base::Result<std::unique_ptr<SdlMixer>> SdlMixer::open(runtime::EventLoop& loop, int voices) {
  {
    std::lock_guard lock(gInstanceMutex);
    if (gInstance) return base::Error{1, "the audio output is already open"};
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return base::Error{2, std::string("no audio driver: ") + SDL_GetError()};
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // The message is copied before the subsystem is shut down, which could replace it.
    std::string reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return base::Error{3, "no audio device: " + reason};
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_AllocateChannels(voices);
  // The device may have opened with another format than requested, so the frame size comes from
  // the queried one: 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
  const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  std::unique_ptr<SdlMixer> mixer(new SdlMixer(loop, voices, frequency, frameBytes));
  {
    std::lock_guard lock(gInstanceMutex);
    gInstance = mixer.get();
  }
  Mix_ChannelFinished(&SdlMixer::onChannelFinished);
  return mixer;
}

SdlMixer::SdlMixer(runtime::EventLoop& loop, int voices, int frequency, int frameBytes)
    : Mixer(loop, voices),
      _frequency(frequency),
      _frameBytes(frameBytes),
      _playing(static_cast<std::size_t>(this->voices()), nullptr) {
  // SDL_mixer's thread wakes the loop when a voice ends, so an idle loop need not poll for it.
  _poller = loop.addPoller([this] { return deliverFinished(); }, [] { return std::nullopt; });
}

// The order matters: the poller goes first so no completion is delivered during teardown, then the
// voices are halted while the overrides of this class still exist. The callback and `gInstance`
// are cleared before the device closes, and the chunks are freed only once nothing can play them.
SdlMixer::~SdlMixer() {
  loop().removePoller(_poller);
  shutDown();
  Mix_ChannelFinished(nullptr);
  {
    std::lock_guard lock(gInstanceMutex);
    gInstance = nullptr;
  }
  Mix_CloseAudio();
  for (auto* chunk : _playing)
    if (chunk) Mix_FreeChunk(chunk);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

base::Result<std::shared_ptr<const Sound>> SdlMixer::load(const std::string& name, const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return base::Error{1, "no sound file " + file.string()};
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk) return base::Error{2, "cannot read sound file " + file.string() + ": " + Mix_GetError()};
  // Loaded samples are already in the device's format, so bytes give the length: 176400 bytes at 4
  // per frame and 44100 Hz last 1000 ms.
  const double lengthMs = static_cast<double>(chunk->alen) / _frameBytes / _frequency * 1000.0;
  std::shared_ptr<const void> samples(
      chunk, [](const void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(const_cast<void*>(p))); });
  return std::make_shared<const Sound>(name, lengthMs, std::move(samples));
}

bool SdlMixer::startVoice(int voice, const Sound& sound, double startMs, double volume) {
  const auto* whole = static_cast<const Mix_Chunk*>(sound.samples());
  if (!whole) return false;
  // Cut to whole frames before scaling to bytes, so that playback cannot begin in the middle of a
  // sample: 500 ms at 44100 Hz is frame 22050, or byte 88200 with 4-byte frames.
  const auto frames = static_cast<Uint32>(startMs / 1000.0 * _frequency);
  const Uint32 offset = frames * static_cast<Uint32>(_frameBytes);
  if (offset + static_cast<Uint32>(_frameBytes) > whole->alen) {
    // Nothing left to hear: the sound ends at once, on the next turn of the loop.
    std::lock_guard lock(_finishedMutex);
    _finished.push_back(voice);
    return true;
  }
  // A view on the rest of the samples; the sound keeps owning them.
  Mix_Chunk* part = Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - offset);
  if (!part) return false;
  Mix_Volume(voice, toMixVolume(volume));
  if (Mix_PlayChannel(voice, part, 0) < 0) {
    // Frees only the chunk's header, because a chunk made by `Mix_QuickLoad_RAW` does not own its
    // samples.
    Mix_FreeChunk(part);
    return false;
  }
  _playing[static_cast<std::size_t>(voice)] = part;
  return true;
}

// Halting a playing channel runs `onChannelFinished` inside this call, but `voiceDone` follows
// only at a later poll, so the voice stays busy until then.
void SdlMixer::stopVoice(int voice) { Mix_HaltChannel(voice); }

void SdlMixer::setVoiceVolume(int voice, double volume) { Mix_Volume(voice, toMixVolume(volume)); }

// Holds `gInstanceMutex` to the end, so the destructor cannot clear the instance and go on while
// this call is still using it.
void SdlMixer::onChannelFinished(int voice) {
  // On SDL_mixer's thread, or inside Mix_HaltChannel: only queue.
  std::lock_guard lock(gInstanceMutex);
  if (!gInstance) return;
  {
    std::lock_guard queueLock(gInstance->_finishedMutex);
    gInstance->_finished.push_back(voice);
  }
  gInstance->loop().wake();
}

bool SdlMixer::deliverFinished() {
  std::vector<int> finished;
  {
    std::lock_guard lock(_finishedMutex);
    // Taking the whole queue keeps the lock short. A listener may start another sound from
    // `voiceDone`, and `startVoice` can lock this same mutex and append to the queue.
    finished.swap(_finished);
  }
  for (int voice : finished) {
    auto& part = _playing[static_cast<std::size_t>(voice)];
    // Freed and cleared before `voiceDone`, since a listener may reuse this voice at once and
    // store a new chunk in the same slot.
    if (part) Mix_FreeChunk(part);
    part = nullptr;
    voiceDone(voice);
  }
  return !finished.empty();
}

}  // namespace platform::sound
