/*
 * Derives the playing time from the size of the sample data that SDL loads: bytes to frames,
 * frames to seconds.
 */
#include "platform/sound/WavFile.hpp"

#include <SDL.h>

#include <system_error>

namespace platform::sound {

base::Result<double> WavFile::lengthMs(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return base::Error{1, "no sound file " + file.string()};
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &spec, &buffer, &bytes))
    return base::Error{2, "cannot read sound file " + file.string() + ": " + SDL_GetError()};
  // Only the byte count matters from here on, and freeing now covers both returns below.
  SDL_FreeWAV(buffer);
  const double frameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8.0) * spec.channels;
  if (spec.freq <= 0 || frameBytes <= 0) return base::Error{2, "cannot read sound file " + file.string()};
  // 176400 bytes of 16-bit stereo at 44100 Hz: 4 bytes a frame, 44100 frames, 1000 ms.
  return bytes / frameBytes / spec.freq * 1000.0;
}

}  // namespace platform::sound
