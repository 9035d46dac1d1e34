/*
 * Runs each pixel of a picture through the matrix. The picture is premultiplied but the matrix
 * works on straight colours, so apply converts before and after; otherwise an offset would weigh
 * differently at different alphas.
 */
#include "platform/display/ColorMatrixFilter.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/display/PixelOps.hpp"

namespace platform::display {

std::uint32_t ColorMatrixFilter::transform(std::uint32_t c) const {
  // Channels are taken in the matrix's order, red, green, blue, alpha, while the packed pixel has
  // alpha on top; the return line puts them back.
  const double in[4] = {double((c >> 16) & 255), double((c >> 8) & 255), double(c & 255), double(c >> 24)};
  std::uint32_t out[4];
  for (int row = 0; row < 4; ++row) {
    const double* m = &matrix[static_cast<std::size_t>(row) * 5];
    const double v = m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4];
    // Clamped while still signed: 270 becomes 255 and -10 becomes 0, where a direct cast would
    // wrap.
    out[row] = static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
  }
  return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

void ColorMatrixFilter::apply(Pixels& pixels) const {
  for (auto& p : pixels.data) p = pixelops::premultiplied(transform(pixelops::straight(p)));
}

std::vector<std::pair<std::string, std::string>> ColorMatrixFilter::properties() const {
  std::ostringstream m;
  for (std::size_t i = 0; i < matrix.size(); ++i) m << (i ? "," : "") << matrix[i];
  return {{"matrix", m.str()}};
}

}  // namespace platform::display
