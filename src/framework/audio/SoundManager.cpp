/*
 * Runs a table of effect slots and one music track over the mixer of the attached sound library,
 * all on a single static `State`. `attach` clears everything, and `init` has to follow it, since
 * it adds the slots and raises the volumes from zero. Playing gives a slot a channel whose end
 * signal leads to `onEffectEnd`, which starts the next round of a loop or frees the slot, restores
 * the music volume and announces the end. Pausing stops the channel but keeps it in its slot, and
 * resuming starts a new channel from the stored position.
 */
#include "framework/audio/SoundManager.hpp"

#include <vector>

#include "platform/runtime/Trace.hpp"

namespace framework::audio {

namespace {

using platform::sound::Sound;
using platform::sound::SoundChannel;
using Channel = SoundManager::Channel;

struct Slot {
  Channel channel;  // none marks a free slot
  std::shared_ptr<const Sound> sound;
  // In milliseconds, taken from the channel when it is paused; the channel that replaces it starts
  // here.
  double pausedPosition = 0.0;
  bool loop = false;
  bool lowersMusic = false;
  std::string name;
  std::any caller;
  platform::signals::ListenerId endListener = 0;
};

struct Music {
  Channel channel;
  std::shared_ptr<const Sound> sound;
  double position = 0.0;
  bool loop = true;
  // Also true before the first music and after `dropMusic`, so "paused" alone does not mean there
  // is something to resume.
  bool paused = true;
  platform::signals::ListenerId endListener = 0;
};

struct State {
  platform::sound::SoundLibrary* library = nullptr;
  std::vector<Slot> slots;
  Music music;
  double fxVolume = 0.0;
  double musicVolume = 0.0;
  bool muted = false;
  std::unique_ptr<platform::display::EventDispatcher> hub;
};

State& state() {
  static State s;
  return s;
}

bool validSlot(int slot) { return slot >= 0 && slot < static_cast<int>(state().slots.size()); }

// The pointer goes into the vector, so it must not be kept across `init`, whose resize may move
// the slots.
Slot* slotAt(int slot) { return validSlot(slot) ? &state().slots[static_cast<std::size_t>(slot)] : nullptr; }

void unlisten(const Channel& channel, platform::signals::ListenerId& id) {
  if (channel && id) channel->sigSoundComplete.remove(id);
  id = 0;
}

// Does not stop the channel; callers that need silence copy the pointer first and stop it
// afterwards. `loop`, `lowersMusic` and `name` keep their old values, which is why
// `restoreMusicVolume` tests `sound` along with `lowersMusic`.
void freeSlot(Slot& slot) {
  unlisten(slot.channel, slot.endListener);
  slot.channel.reset();
  slot.sound.reset();
  slot.pausedPosition = 0.0;
  slot.caller.reset();
}

// An empty result covers a missing library, a missing sound and a mixer that gave no channel;
// callers treat the three alike.
Channel startSound(const std::shared_ptr<const Sound>& sound, double fromMs, double volume) {
  auto* library = state().library;
  if (!library || !sound) return nullptr;
  return library->mixer().play(sound, fromMs, volume);
}

void announce(const std::string& name, std::any caller) {
  SoundManagerEvent event(SoundManagerEvent::ON_SOUND_IS_COMPLETE, {name, std::move(caller)});
  SoundManager::dispatchEvent(event);
}

void onEffectEnd(int index);

// The channel's end is reported by slot index; a slot that has moved on to another channel ignores it.
void listenForEnd(int index) {
  Slot& slot = state().slots[static_cast<std::size_t>(index)];
  const SoundChannel* channel = slot.channel.get();
  slot.endListener = slot.channel->sigSoundComplete.add([index, channel] {
    const Slot* s = slotAt(index);
    if (s && s->channel.get() == channel) onEffectEnd(index);
  });
}

// The slot's sound is over for good (played out, or it could not go on): free it and say so.
void endEffect(int index) {
  Slot& slot = state().slots[static_cast<std::size_t>(index)];
  // Name and caller are taken out before `freeSlot` clears the slot. By the time listeners hear of
  // the end the slot is free, so a listener can start its next effect in it.
  const std::string name = slot.name;
  std::any caller = std::move(slot.caller);
  freeSlot(slot);
  SoundManager::restoreMusicVolume();
  announce(name, std::move(caller));
}

void onEffectEnd(int index) {
  Slot& slot = state().slots[static_cast<std::size_t>(index)];
  if (!slot.loop) return endEffect(index);
  // Read from the old channel before it is replaced, so a volume set with `setFXVolumeById`
  // carries over into the next round of the loop.
  const double volume = slot.channel->volume();
  unlisten(slot.channel, slot.endListener);
  slot.channel = startSound(slot.sound, 0.0, volume);
  if (!slot.channel) return endEffect(index);  // no voice for the next round: the loop ends here
  listenForEnd(index);
}

// Starts a paused slot again from its own stored position; false when the output refused it.
bool resumeSlot(int index) {
  Slot& slot = state().slots[static_cast<std::size_t>(index)];
  if (slot.channel->isPlaying()) return true;  // never paused: it plays on
  unlisten(slot.channel, slot.endListener);
  // Uses the common effect volume, not the old channel's: a volume set for this slot alone ends
  // with the pause.
  slot.channel = startSound(slot.sound, slot.pausedPosition, state().fxVolume);
  if (!slot.channel) {
    endEffect(index);
    return false;
  }
  listenForEnd(index);
  return true;
}

void pauseSlot(Slot& slot) {
  // A second pause returns here and leaves the stored position as it was.
  if (!slot.channel->isPlaying()) return;
  slot.pausedPosition = slot.channel->position();
  // The listener goes before the stop, so nothing the stop may signal can reach `onEffectEnd` and
  // free a slot that is only paused.
  unlisten(slot.channel, slot.endListener);
  slot.channel->stop();
}

void onMusicEnd();

void listenForMusicEnd() {
  auto& music = state().music;
  const SoundChannel* channel = music.channel.get();
  music.endListener = music.channel->sigSoundComplete.add([channel] {
    if (state().music.channel.get() == channel) onMusicEnd();
  });
}

void dropMusic() {
  auto& music = state().music;
  unlisten(music.channel, music.endListener);
  music.channel.reset();
  music.sound.reset();
  music.paused = true;
}

// A looping music starts its next round at the current `musicVolume`, so a lowered music stays
// lowered from one round to the next.
void onMusicEnd() {
  auto& music = state().music;
  music.position = 0.0;
  if (!music.loop) return dropMusic();
  unlisten(music.channel, music.endListener);
  music.channel = startSound(music.sound, 0.0, state().musicVolume);
  if (!music.channel) return dropMusic();
  listenForMusicEnd();
}

}  // namespace

void SoundManager::attach(platform::sound::SoundLibrary* library) {
  auto& s = state();
  for (auto& slot : s.slots) {
    // The copy keeps the channel alive past `freeSlot`, which also removes the listener; stopping
    // it afterwards announces nothing.
    auto channel = slot.channel;
    freeSlot(slot);
    if (channel) channel->stop();
  }
  if (auto channel = s.music.channel) {
    dropMusic();
    channel->stop();
  }
  s = State{};
  s.library = library;
}

void SoundManager::init(int n) {
  auto& s = state();
  // Adds to the table and never shrinks it: `init(4)` called twice gives 8 slots, and effects in
  // the first four play on. Zero or a negative n only resets music and volumes.
  if (n > 0) s.slots.resize(s.slots.size() + static_cast<std::size_t>(n));
  // A music that plays is let go: it plays to its end and nobody restarts it.
  unlisten(s.music.channel, s.music.endListener);
  s.music = Music{};
  s.fxVolume = cDefaultFXVolume;
  s.musicVolume = cDefaultMusicVolume;
}

int SoundManager::numSlots() { return static_cast<int>(state().slots.size()); }

bool SoundManager::mute() { return state().muted; }

// Unmuting goes to the default volumes, not to those in force before: with effects at 0.5, muting
// and unmuting leaves them at 1.0.
void SoundManager::setMute(bool value) {
  auto& s = state();
  s.muted = value;
  s.fxVolume = value ? 0.0 : cDefaultFXVolume;
  s.musicVolume = value ? 0.0 : cDefaultMusicVolume;
  updateFXVolume();
  updateMusicVolume();
}

int SoundManager::playFX(const std::string& _fxName, bool _loop, bool _reduceMusicVolume, std::any _caller) {
  auto& s = state();
  if (s.muted) return -1;
  // Takes the lowest free index. With three slots of which 0 and 1 are held, the search stops at
  // 2; with all three held it ends at 3, equal to `numSlots`, and nothing starts. Paused effects
  // count as held.
  int index = 0;
  while (index < numSlots() && s.slots[static_cast<std::size_t>(index)].channel) ++index;
  if (index == numSlots()) return -1;

  if (!s.library) {
    platform::runtime::Trace::write("SoundManager: playFX: no sound library for \"" + _fxName + "\"");
    return -1;
  }
  auto sound = s.library->get(_fxName);
  if (!sound) {
    platform::runtime::Trace::write("SoundManager: playFX: " + sound.error().message);
    return -1;
  }
  if (_reduceMusicVolume) setMusicVolume(cReducedMusicVolume);

  auto channel = startSound(*sound, 0.0, s.fxVolume);
  // The one refusal that is announced: listeners get the completion event before this call returns
  // -1. The earlier returns send none. The slot is not filled yet, so this effect does not keep
  // the music lowered.
  if (!channel) {
    restoreMusicVolume();
    announce(_fxName, std::move(_caller));
    return -1;
  }
  Slot& slot = s.slots[static_cast<std::size_t>(index)];
  // Replaces the whole slot, leftovers of its last effect included. The channel must be in place
  // before `listenForEnd`, which reads it from the slot.
  slot = Slot{channel, *sound, 0.0, _loop, _reduceMusicVolume, _fxName, std::move(_caller), 0};
  listenForEnd(index);
  return index;
}

void SoundManager::stopFX(int slot) {
  Slot* target = slotAt(slot);
  if (!target || !target->channel) return;
  auto channel = target->channel;
  freeSlot(*target);
  channel->stop();
  // Comes after the slot is freed, as the stopped effect would otherwise still count as one that
  // lowers the music.
  restoreMusicVolume();
}

void SoundManager::stopAllFX() {
  for (int i = 0; i < numSlots(); ++i) stopFX(i);
}

void SoundManager::pauseAllFX() {
  for (auto& slot : state().slots)
    if (slot.channel) pauseSlot(slot);
}

void SoundManager::resumeAllFX() {
  // Goes by index and asks for the size each round, because a failed resume announces an end and
  // its listeners may change the table.
  for (int i = 0; i < numSlots(); ++i)
    if (state().slots[static_cast<std::size_t>(i)].channel) resumeSlot(i);
  updateFXVolume();
}

void SoundManager::pauseFX(const Channel& channel) {
  if (!channel) return;
  for (auto& slot : state().slots)
    if (slot.channel == channel) return pauseSlot(slot);
}

// After a real resume the old channel matches no slot, so the caller has to go on with the
// returned one. An effect that was still playing keeps its channel; one that cannot restart is
// ended, announced and answered with none.
SoundManager::Channel SoundManager::resumeFX(const Channel& channel) {
  if (!channel) return nullptr;
  for (int i = 0; i < numSlots(); ++i)
    if (state().slots[static_cast<std::size_t>(i)].channel == channel)
      return resumeSlot(i) ? state().slots[static_cast<std::size_t>(i)].channel : nullptr;
  return nullptr;
}

void SoundManager::setFXVolume(double v) {
  // While muted each request is stored as 0, so the wanted volume is not remembered. Otherwise a
  // value outside 0 to 1, such as 1.5, is ignored and not clamped.
  if (state().muted) v = 0.0;
  if (v < 0.0 || v > 1.0) return;
  state().fxVolume = v;
  updateFXVolume();
}

void SoundManager::setMusicVolume(double v) {
  if (state().muted) v = 0.0;
  if (v < 0.0 || v > 1.0) return;
  state().musicVolume = v;
  updateMusicVolume();
}

// Changes the channel only and stores nothing, so the next `updateFXVolume` puts the slot back to
// the common volume.
void SoundManager::setFXVolumeById(int slot, double v) {
  const Slot* target = slotAt(slot);
  if (target && target->channel) target->channel->setVolume(state().muted ? 0.0 : v);
}

double SoundManager::getFXVolume() { return state().fxVolume; }
double SoundManager::getMusicVolume() { return state().musicVolume; }
double SoundManager::getMusicSoundTransform() { return state().musicVolume; }

// A paused effect still holds its sound and so keeps the music down. With two lowering effects,
// the end of the first leaves 0.1 and the end of the second brings 1.0.
void SoundManager::restoreMusicVolume() {
  if (state().muted) return;
  for (const auto& slot : state().slots)
    if (slot.sound && slot.lowersMusic) return;
  setMusicVolume(cDefaultMusicVolume);
}

void SoundManager::updateFXVolumeById(int slot) {
  const Slot* target = slotAt(slot);
  if (target && target->channel) target->channel->setVolume(state().fxVolume);
}

void SoundManager::updateFXVolume() {
  for (int i = 0; i < numSlots(); ++i) updateFXVolumeById(i);
}

void SoundManager::updateMusicVolume() {
  if (auto& channel = state().music.channel) channel->setVolume(state().musicVolume);
}

SoundManager::Channel SoundManager::playMusic(const std::string& name, bool loop) {
  auto& music = state().music;
  // The old music stops before the new name is looked up, so an unknown name ends it too.
  if (auto old = music.channel) {
    unlisten(old, music.endListener);
    old->stop();
  }
  music.loop = loop;
  auto sound = state().library
                   ? state().library->get(name)
                   : platform::base::Result<std::shared_ptr<const Sound>>(platform::base::Error{1, "no sound library"});
  music.channel = sound ? startSound(*sound, 0.0, state().musicVolume) : nullptr;
  if (!music.channel) return nullptr;
  music.sound = *sound;
  music.position = 0.0;
  music.paused = false;
  listenForMusicEnd();
  updateMusicVolume();
  return music.channel;
}

void SoundManager::pauseMusic() {
  auto& music = state().music;
  if (!music.channel) return;
  music.position = music.channel->position();
  unlisten(music.channel, music.endListener);
  // The stopped channel stays in `music`, which is how `resumeMusic` tells a paused music from
  // none.
  music.channel->stop();
  music.paused = true;
}

SoundManager::Channel SoundManager::resumeMusic() {
  auto& music = state().music;
  if (!music.channel || !music.paused) return music.channel;
  // Starts at the volume in force now, so changes made during the pause take effect. Channels
  // handed out earlier no longer control the music.
  music.channel = startSound(music.sound, music.position, state().musicVolume);
  if (!music.channel) {
    dropMusic();
    return nullptr;
  }
  listenForMusicEnd();
  updateMusicVolume();
  music.paused = false;
  return music.channel;
}

bool SoundManager::isMusicPaused() { return state().music.paused; }

int SoundManager::isFXPlaying(const std::string& name) {
  auto* library = state().library;
  if (!library) return -1;
  auto sound = library->get(name);
  if (!sound) return -1;
  // Compares sound objects, not names, so a slot is found only if the library returns the same
  // object as when the effect was started.
  for (int i = 0; i < numSlots(); ++i)
    if (state().slots[static_cast<std::size_t>(i)].sound == *sound) return i;
  return -1;
}

SoundManager::Channel SoundManager::channelOf(int slot) {
  const Slot* target = slotAt(slot);
  return target ? target->channel : nullptr;
}

platform::display::ListenerId SoundManager::addEventListener(const std::string& type,
                                                             platform::display::EventDispatcher::Listener listener) {
  auto& hub = state().hub;
  // Created with the first listener; until then `dispatchEvent` drops its events and removal does
  // nothing.
  if (!hub) hub = std::make_unique<platform::display::EventDispatcher>();
  return hub->addEventListener(type, std::move(listener));
}

void SoundManager::removeEventListener(const std::string& type, platform::display::ListenerId id) {
  if (auto& hub = state().hub) hub->removeEventListener(type, id);
}

void SoundManager::dispatchEvent(platform::display::Event& event) {
  if (auto& hub = state().hub) hub->dispatchEvent(event);
}

}  // namespace framework::audio
