#pragma once

#include <cstdint>

#include "platform/display/BitmapFilter.hpp"

namespace platform::display {

/** The shared work of drop shadows and glows: a blurred, coloured copy of the picture's shape. */
struct ShadowPass {
  double offsetX = 0;
  double offsetY = 0;
  std::uint32_t color = 0;
  double alpha = 1;
  double blurX = 0;
  double blurY = 0;
  double strength = 1;
  int quality = 1;
  bool inner = false;
  bool knockout = false;
  bool hideObject = false;

  BitmapFilter::Margin margin() const;
  void apply(BitmapFilter::Pixels& pixels) const;

 private:
  /** An inner shadow's pixel of the result, from the picture's pixel and the shadow's (of alpha shadowA). */
  std::uint32_t innerPixel(std::uint32_t src, std::uint32_t shadow, double shadowA) const;
};

}  // namespace platform::display
