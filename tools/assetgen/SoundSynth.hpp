#pragma once

#include <string>
#include <vector>

namespace tools::assetgen {

/** The game's sound effects, synthesised: short mono clips at 22050 Hz. */
class SoundSynth {
 public:
  static constexpr int kRate = 22050;

  /** The asset names of every sound the game plays. */
  static const std::vector<std::string>& names();
  /** The samples (-1 to 1) of the named sound; empty for a name it does not know. */
  std::vector<float> synthesize(const std::string& name) const;
  /** Writes 16-bit mono PCM. */
  static bool writeWav(const std::string& file, const std::vector<float>& samples);
};

}  // namespace tools::assetgen
