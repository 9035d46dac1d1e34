#pragma once

#include <filesystem>
#include <string>

#include "platform/base/Result.hpp"

namespace platform::sound {

/** Reading sound files without an audio device. */
class WavFile {
 public:
  /** The playing time of a WAV file in milliseconds; an error names the file and the reason. */
  static base::Result<double> lengthMs(const std::filesystem::path& file);
};

}  // namespace platform::sound
