#pragma once

#include <array>

#include "platform/display/BitmapFilter.hpp"

namespace platform::display {

/**
 * A 4 x 5 colour matrix: each output channel (red, green, blue, alpha, in rows) is the sum of the
 * input channels (0..255) times the row's first four entries plus the fifth as an offset, clamped.
 */
class ColorMatrixFilter : public BitmapFilter {
 public:
  using Matrix = std::array<double, 20>;
  static constexpr Matrix IDENTITY{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

  explicit ColorMatrixFilter(const Matrix& matrix = IDENTITY) : matrix(matrix) {}

  Matrix matrix;

  void apply(Pixels& pixels) const override;
  /** The colour one straight ARGB pixel becomes. */
  std::uint32_t transform(std::uint32_t argb) const;
  std::shared_ptr<BitmapFilter> clone() const override { return std::make_shared<ColorMatrixFilter>(*this); }
  std::string typeName() const override { return "ColorMatrixFilter"; }
  std::vector<std::pair<std::string, std::string>> properties() const override;
};

}  // namespace platform::display
