#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sound/Mixer.hpp"

namespace platform::sound {

/**
 * A mixer for tests: sounds are declared by name and length instead of read from files, every start,
 * stop and volume is recorded, and a test ends a voice when it likes (`end`). Positions still move
 * on the loop's clock.
 */
class FakeMixer final : public Mixer {
 public:
  struct Start {
    int voice;
    std::string name;
    double startMs;
    double volume;
  };

  explicit FakeMixer(runtime::EventLoop& loop, int voices = kDefaultVoices)
      : Mixer(loop, voices),
        _volumes(static_cast<std::size_t>(voices), -1.0),
        _names(static_cast<std::size_t>(voices)) {}
  ~FakeMixer() override { shutDown(); }

  void addSound(const std::string& name, double lengthMs) { _lengths[name] = lengthMs; }
  /** While set, the output refuses every start (as when the runtime has no channel to give). */
  void setRefusing(bool refusing) { _refusing = refusing; }
  /** The voice has played to its end. */
  void end(int voice) {
    _names[static_cast<std::size_t>(voice)].clear();
    voiceDone(voice);
  }
  /** Ends the first voice that plays the named sound; false when none does. */
  bool endSound(const std::string& name) {
    for (std::size_t v = 0; v < _names.size(); ++v)
      if (_names[v] == name) {
        end(static_cast<int>(v));
        return true;
      }
    return false;
  }

  base::Result<std::shared_ptr<const Sound>> load(const std::string& name, const std::filesystem::path& file) override {
    ++loads;
    auto it = _lengths.find(name);
    if (it == _lengths.end()) return base::Error{1, "no sound file " + file.string()};
    return std::make_shared<const Sound>(name, it->second);
  }

  double volumeOf(int voice) const { return _volumes[static_cast<std::size_t>(voice)]; }

  std::vector<Start> starts;
  std::vector<int> stops;
  int loads = 0;

 protected:
  bool startVoice(int voice, const Sound& sound, double startMs, double volume) override {
    if (_refusing) return false;
    starts.push_back({voice, sound.name(), startMs, volume});
    _volumes[static_cast<std::size_t>(voice)] = volume;
    _names[static_cast<std::size_t>(voice)] = sound.name();
    return true;
  }
  void stopVoice(int voice) override {
    stops.push_back(voice);
    _names[static_cast<std::size_t>(voice)].clear();
    voiceDone(voice);
  }
  void setVoiceVolume(int voice, double volume) override { _volumes[static_cast<std::size_t>(voice)] = volume; }

 private:
  std::map<std::string, double> _lengths;
  std::vector<double> _volumes;
  std::vector<std::string> _names;
  bool _refusing = false;
};

}  // namespace platform::sound
