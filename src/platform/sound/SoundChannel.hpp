#pragma once

#include <cstdint>
#include <memory>

#include "platform/signals/Signal.hpp"
#include "platform/sound/Sound.hpp"

namespace platform::sound {

class Mixer;

/**
 * One playback of a sound, as `Mixer::play` started it. The channel plays once, from its start
 * position to the end of the sound, unless stopped. Its position is read on the loop's clock.
 */
class SoundChannel {
 public:
  /** Made by the mixer only. */
  SoundChannel(Mixer& mixer, int voice, std::shared_ptr<const Sound> sound, double startMs, double volume);

  /** Ends the playback at once; `sigSoundComplete` will not come. Harmless when it has ended. */
  void stop();
  /** Milliseconds into the sound: moves while playing, stays where a stop left it, the length at the end. */
  double position() const;
  /** Volume factor from 0 to 1; values outside are clamped. */
  double volume() const { return _volume; }
  void setVolume(double volume);
  bool isPlaying() const { return _state == State::Playing; }
  const Sound& sound() const { return *_sound; }

  /**
   * The sound has played to its end. Dispatched once, on the loop's thread, after the playback has
   * ended; never after `stop()`.
   */
  signals::Signal<> sigSoundComplete;

 private:
  friend class Mixer;
  enum class State { Playing, Stopped, Ended };

  void finish();
  void detach();

  Mixer* _mixer;
  int _voice;
  std::shared_ptr<const Sound> _sound;
  double _startMs;
  std::int64_t _startedAt;
  double _volume;
  double _stoppedAt = 0.0;
  State _state = State::Playing;
};

}  // namespace platform::sound
