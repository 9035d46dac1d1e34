/*
 * Turns asset names into sounds through a map that keeps the outcome of the first request for a
 * name, sound or error. Later requests are answered from the map without asking the mixer.
 */
#include "platform/sound/SoundLibrary.hpp"

namespace platform::sound {

namespace {

// Asset names are dotted class names; anything that could leave the folder is no asset name.
bool isAssetName(const std::string& name) {
  // "cards.Deal" passes, "../Deal" does not; a NUL would cut the name short where the path becomes
  // a C string.
  return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

SoundLibrary::SoundLibrary(Mixer& mixer, std::filesystem::path folder) : _mixer(mixer), _folder(std::move(folder)) {}

base::Result<std::shared_ptr<const Sound>> SoundLibrary::get(const std::string& name) {
  if (auto it = _sounds.find(name); it != _sounds.end()) return it->second;
  // Remains the result for a refused name, which is then cached without a look at the disk.
  base::Result<std::shared_ptr<const Sound>> result = base::Error{1, "no sound asset named \"" + name + "\""};
  if (isAssetName(name)) {
    auto loaded = _mixer.load(name, _folder / (name + ".wav"));
    result = loaded ? std::move(loaded)
                    : base::Result<std::shared_ptr<const Sound>>(
                          base::Error{loaded.error().code, "sound asset \"" + name + "\": " + loaded.error().message});
  }
  return _sounds.emplace(name, std::move(result)).first->second;
}

}  // namespace platform::sound
