#pragma once

#include <memory>
#include <string>
#include <utility>

namespace platform::sound {

/** A sound asset, read once and played any number of times by the mixer that loaded it. */
class Sound {
 public:
  /** `samples` is the mixer's own decoded form of the sound; it is kept alive as long as the sound. */
  Sound(std::string name, double lengthMs, std::shared_ptr<const void> samples = nullptr)
      : _name(std::move(name)), _lengthMs(lengthMs), _samples(std::move(samples)) {}

  const std::string& name() const { return _name; }
  double lengthMs() const { return _lengthMs; }
  const void* samples() const { return _samples.get(); }

 private:
  std::string _name;
  double _lengthMs;
  std::shared_ptr<const void> _samples;
};

}  // namespace platform::sound
