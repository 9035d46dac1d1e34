/*
 * Caches run lists by picture id, building them on a repeat draw and sweeping out idle ones.
 */
#include "platform/display/PictureRuns.hpp"

#include <SDL.h>

namespace platform::display {

const raster::Runs* PictureRuns::find(std::uint64_t id, std::uint64_t version, const SDL_Surface& pixels,
                                      std::uint64_t frame) {
  Entry& e = _pictures[id];
  if (e.version != version) e = {version, frame, frame, false, nullptr};
  e.lastUsed = frame;
  if (!e.built && frame != e.firstFrame) {
    // Set even when the runs are then rejected, so the pass is not repeated for this version. A
    // 100 by 100 picture may have 2500 runs.
    e.built = true;
    auto runs = std::make_unique<raster::Runs>(raster::runsOf(&pixels, 0, 0));
    if (runs->runs.size() * kTexelsPerRun <= std::size_t(pixels.w) * std::size_t(pixels.h)) e.runs = std::move(runs);
  }
  return e.runs.get();
}

void PictureRuns::endFrame(std::uint64_t frame) {
  // Sweeps only every 60th frame.
  if (frame % 60 != 0) return;
  std::erase_if(_pictures, [frame](const auto& e) { return frame - e.second.lastUsed > kIdleFrames; });
}

}  // namespace platform::display
