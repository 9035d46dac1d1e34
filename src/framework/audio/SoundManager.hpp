#pragma once

#include <any>
#include <memory>
#include <string>

#include "framework/audio/SoundManagerEvent.hpp"
#include "platform/display/EventDispatcher.hpp"
#include "platform/sound/SoundChannel.hpp"
#include "platform/sound/SoundLibrary.hpp"

namespace framework::audio {

/**
 * Plays the client's sound effects by asset name in a table of effect slots, and one music channel.
 * While an effect that asks for it plays, the music is lowered to a tenth; the global mute silences
 * everything and makes new effects refuse to start. All-static: there is one sound output.
 *
 * Slots are addressed by index from 0; `playFX` hands out the index, -1 when nothing started.
 */
class SoundManager {
 public:
  using Channel = std::shared_ptr<platform::sound::SoundChannel>;

  static constexpr double cDefaultFXVolume = 1.0;
  static constexpr double cDefaultMusicVolume = 1.0;
  static constexpr double cReducedMusicVolume = 0.1;

  SoundManager() = delete;

  /**
   * Binds the manager to the application's sounds (none unbinds). Whatever the manager held is
   * stopped and forgotten first: slots, music, volumes, mute and listeners. The shell calls it at start
   * and before its sound output goes away.
   */
  static void attach(platform::sound::SoundLibrary* library);

  /** Appends n free slots; resets the music state and the stored volumes, not the mute. */
  static void init(int n);
  /** The number of slots in the table. */
  static int numSlots();

  static bool mute();
  static void setMute(bool value);

  /** Plays the asset in the first free slot; its index, or -1 when nothing was started. */
  static int playFX(const std::string& _fxName, bool _loop = false, bool _reduceMusicVolume = true,
                    std::any _caller = {});
  /** Stops and frees the slot, without completion event; bad indexes and free slots are ignored. */
  static void stopFX(int slot);
  static void stopAllFX();
  static void pauseAllFX();
  static void resumeAllFX();
  static void pauseFX(const Channel& channel);
  /** The slot's new channel, or none when no slot plays on that channel. */
  static Channel resumeFX(const Channel& channel);

  static void setFXVolume(double v);
  static void setMusicVolume(double v);
  static void setFXVolumeById(int slot, double v);
  static double getFXVolume();
  static double getMusicVolume();
  static double getMusicSoundTransform();
  /** Back to full music volume unless muted or a lowering effect still holds a slot. */
  static void restoreMusicVolume();
  static void updateFXVolumeById(int slot);
  static void updateFXVolume();
  static void updateMusicVolume();

  static Channel playMusic(const std::string& name, bool loop = true);
  static void pauseMusic();
  static Channel resumeMusic();
  static bool isMusicPaused();

  /** The first slot holding the named sound (playing or paused), or -1. */
  static int isFXPlaying(const std::string& name);
  /** The channel of a slot (none for a free slot or a bad index); for callers that pause one. */
  static Channel channelOf(int slot);

  /** The hub of `SoundManagerEvent::ON_SOUND_IS_COMPLETE`. */
  static platform::display::ListenerId addEventListener(const std::string& type,
                                                        platform::display::EventDispatcher::Listener listener);
  static void removeEventListener(const std::string& type, platform::display::ListenerId id);
  static void dispatchEvent(platform::display::Event& event);
};

}  // namespace framework::audio
