/*
 * Serves pictures from a map by key, each hit renewing the frame stamp that the periodic sweep
 * reads.
 */
#include "platform/display/SharedPictures.hpp"

#include "platform/display/BitmapData.hpp"

namespace platform::display {

std::shared_ptr<BitmapData> SharedPictures::find(const std::string& key,
                                                 const std::function<std::shared_ptr<BitmapData>()>& draw,
                                                 std::uint64_t frame) {
  if (const auto it = _pictures.find(key); it != _pictures.end()) {
    it->second.lastUsed = frame;
    return it->second.picture;
  }
  auto picture = draw();
  // Null is not stored, so the next request draws again.
  if (picture) _pictures[key] = {picture, frame};
  return picture;
}

void SharedPictures::endFrame(std::uint64_t frame) {
  if (frame % 60 != 0) return;
  // A picture last used on frame 1 survives frame 600 (599 idle) and goes at 660.
  std::erase_if(_pictures, [frame](const auto& e) { return frame - e.second.lastUsed > kIdleFrames; });
}

}  // namespace platform::display
