#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform::display {

class BitmapData;

/**
 * Pictures that objects draw of themselves (a text field's text) kept by a key of all that decides
 * their pixels, so that objects showing the same thing share one picture: the fields of a window made
 * anew draw no text again, and the picture's drawings kept before serve them (ResampledPictures knows a
 * drawing by its picture). What no object asked for for a while is let go.
 */
class SharedPictures {
 public:
  /** Frames a picture stays on the shelf without being asked for. */
  static constexpr std::uint64_t kIdleFrames = 600;

  /** The picture kept under `key`, or the one `draw` makes now (kept unless null). */
  std::shared_ptr<BitmapData> find(const std::string& key, const std::function<std::shared_ptr<BitmapData>()>& draw,
                                   std::uint64_t frame);
  /** Lets go of what was not asked for for a while. */
  void endFrame(std::uint64_t frame);
  std::size_t size() const { return _pictures.size(); }

 private:
  struct Entry {
    std::shared_ptr<BitmapData> picture;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<std::string, Entry> _pictures;
};

}  // namespace platform::display
