#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/base/Result.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/Sound.hpp"

namespace platform::sound {

/**
 * The sound assets by name: the asset "name" is the file "<folder>/name.wav". Each file is read on
 * first use and kept; a failure is kept too, so a missing sound costs one look-up.
 * Destroy the library before its mixer.
 */
class SoundLibrary {
 public:
  SoundLibrary(Mixer& mixer, std::filesystem::path folder);

  /** The sound of that asset name, or an error naming the asset and the reason. */
  base::Result<std::shared_ptr<const Sound>> get(const std::string& name);
  /** Whether the name is a sound that can be played. */
  bool has(const std::string& name) { return get(name).ok(); }

  Mixer& mixer() const { return _mixer; }
  const std::filesystem::path& folder() const { return _folder; }

 private:
  Mixer& _mixer;
  std::filesystem::path _folder;
  std::map<std::string, base::Result<std::shared_ptr<const Sound>>, std::less<>> _sounds;
};

}  // namespace platform::sound
