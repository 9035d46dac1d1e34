/*
 * Works out the scale at which a picture covers a box, then copies the centred part that fits the
 * box at that scale. The copy keeps source pixels; the caller applies the returned scale.
 */
#include "framework/tools/display/PictureFit.hpp"

#include <algorithm>
#include <cmath>

namespace framework::tools::display {

CoveringPicture coverBox(const platform::display::BitmapData& source, double boxWidth, double boxHeight) {
  if (source.width() <= 0 || source.height() <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
  // A 200x100 picture in a 100x100 box gets max(0.5, 1) = 1, so the crop is 100x100, starting 50
  // pixels from the left.
  const double scale = std::max(boxWidth / source.width(), boxHeight / source.height());
  // The clamp keeps rounding from giving an empty crop or one larger than the source.
  const int cropWidth = std::clamp(static_cast<int>(std::lround(boxWidth / scale)), 1, source.width());
  const int cropHeight = std::clamp(static_cast<int>(std::lround(boxHeight / scale)), 1, source.height());
  auto cropped = std::make_shared<platform::display::BitmapData>(cropWidth, cropHeight, true, 0);
  cropped->copyPixels(
      source,
      {static_cast<double>((source.width() - cropWidth) / 2), static_cast<double>((source.height() - cropHeight) / 2),
       static_cast<double>(cropWidth), static_cast<double>(cropHeight)},
      {0, 0});
  return {std::move(cropped), scale};
}

}  // namespace framework::tools::display
