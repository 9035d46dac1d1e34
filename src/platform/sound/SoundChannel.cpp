/*
 * Works out a channel's position from the loop's clock and start offset, not from the audio
 * output. A playing channel ends through stop(), finish() or detach(); the last also drops the
 * mixer, after which the channel answers from its own fields.
 */
#include "platform/sound/SoundChannel.hpp"

#include <algorithm>

#include "platform/sound/Mixer.hpp"

namespace platform::sound {

SoundChannel::SoundChannel(Mixer& mixer, int voice, std::shared_ptr<const Sound> sound, double startMs, double volume)
    : _mixer(&mixer),
      _voice(voice),
      _sound(std::move(sound)),
      _startMs(startMs),
      _startedAt(mixer.loop().now()),
      _volume(volume) {}

void SoundChannel::stop() {
  if (_state != State::Playing) return;
  // Read before the state changes: a stopped channel answers with `_stoppedAt` itself.
  _stoppedAt = position();
  _state = State::Stopped;
  if (_mixer) _mixer->stopChannel(*this);
}

double SoundChannel::position() const {
  switch (_state) {
    case State::Stopped: return _stoppedAt;
    case State::Ended: return _sound->lengthMs();
    case State::Playing: break;
  }
  const double elapsed = _mixer ? static_cast<double>(_mixer->loop().now() - _startedAt) : 0.0;
  // Capped because the clock can pass the end before finish() runs: a 1200 ms sound started at 400
  // reads 1200, not 1500, after 1100 ms.
  return std::min(_startMs + elapsed, _sound->lengthMs());
}

void SoundChannel::setVolume(double volume) {
  _volume = std::clamp(volume, 0.0, 1.0);
  if (_state == State::Playing && _mixer) _mixer->setChannelVolume(*this, _volume);
}

void SoundChannel::finish() {
  _state = State::Ended;
  sigSoundComplete.dispatch();
}

void SoundChannel::detach() {
  if (_state == State::Playing) {
    _stoppedAt = position();
    _state = State::Stopped;
  }
  _mixer = nullptr;
}

}  // namespace platform::sound
