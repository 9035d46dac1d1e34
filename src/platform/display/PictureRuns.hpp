#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/display/SoftwareRaster.hpp"

struct SDL_Surface;

namespace platform::display {

/**
 * Translucent pictures kept as their rows' runs of equal texels (raster::runsOf), for drawing them
 * scaled without smoothing: a lobby zone's panel sliding at the phones' scale is read as a few runs a
 * row rather than texel by texel. A picture gets its runs once it is drawn so on a second frame at one
 * version (a picture drawn anew every frame is not worth the pass), and only when they are few: a
 * quarter of its texels or fewer. Runs not asked for for a while are let go.
 */
class PictureRuns {
 public:
  /** Frames runs stay without being asked for. */
  static constexpr std::uint64_t kIdleFrames = 600;
  /** Runs are kept only for pictures with at least this many texels a run on average. */
  static constexpr std::size_t kTexelsPerRun = 4;

  /** The runs of the picture (`id`, `version`, its pixels) on `frame`, or none (draw it texel by texel). */
  const raster::Runs* find(std::uint64_t id, std::uint64_t version, const SDL_Surface& pixels, std::uint64_t frame);
  /** Lets go of what was not asked for for a while. */
  void endFrame(std::uint64_t frame);
  std::size_t size() const { return _pictures.size(); }

 private:
  struct Entry {
    std::uint64_t version = 0, firstFrame = 0, lastUsed = 0;
    bool built = false;
    std::unique_ptr<raster::Runs> runs;  ///< none when the picture has too many runs
  };
  std::unordered_map<std::uint64_t, Entry> _pictures;
};

}  // namespace platform::display
