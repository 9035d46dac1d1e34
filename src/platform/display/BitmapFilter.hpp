#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::display {

/**
 * An effect applied to a picture of a display object (its content and children drawn in its own
 * space) before the picture is drawn in place.
 */
class BitmapFilter {
 public:
  /** Premultiplied 0xAARRGGBB pixels, row by row. */
  struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;
  };
  /** Extra room a filter needs around the picture, in pixels. */
  struct Margin {
    int left = 0, top = 0, right = 0, bottom = 0;
  };

  virtual ~BitmapFilter() = default;

  virtual Margin margin() const { return {}; }
  /** Applies the filter to the picture in place (the picture already includes the margin). */
  virtual void apply(Pixels& pixels) const = 0;
  virtual std::shared_ptr<BitmapFilter> clone() const = 0;

  /** Type name and properties, for debugging dumps. */
  virtual std::string typeName() const = 0;
  virtual std::vector<std::pair<std::string, std::string>> properties() const = 0;
};

using BitmapFilterPtr = std::shared_ptr<BitmapFilter>;

}  // namespace platform::display
