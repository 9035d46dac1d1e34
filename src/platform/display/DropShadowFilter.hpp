#pragma once

#include <cstdint>

#include "platform/display/BitmapFilter.hpp"

namespace platform::display {

/**
 * A shadow of the picture's shape: its alpha, blurred (blurX x blurY box blur repeated `quality`
 * times), scaled by `strength`, coloured and moved `distance` px at `angle` degrees. Outer shadows lie
 * beneath the picture, inner ones inside its shape; with knockout (or hideObject) the picture itself is
 * not drawn.
 */
class DropShadowFilter : public BitmapFilter {
 public:
  DropShadowFilter() = default;
  DropShadowFilter(double distance, double angle, std::uint32_t color, double alpha, double blurX, double blurY,
                   double strength = 1, int quality = 1, bool inner = false, bool knockout = false,
                   bool hideObject = false)
      : distance(distance),
        angle(angle),
        color(color),
        alpha(alpha),
        blurX(blurX),
        blurY(blurY),
        strength(strength),
        quality(quality),
        inner(inner),
        knockout(knockout),
        hideObject(hideObject) {}

  double distance = 4;
  double angle = 45;
  std::uint32_t color = 0x000000;
  double alpha = 1;
  double blurX = 4;
  double blurY = 4;
  double strength = 1;
  int quality = 1;
  bool inner = false;
  bool knockout = false;
  bool hideObject = false;

  Margin margin() const override;
  void apply(Pixels& pixels) const override;
  std::shared_ptr<BitmapFilter> clone() const override { return std::make_shared<DropShadowFilter>(*this); }
  std::string typeName() const override { return "DropShadowFilter"; }
  std::vector<std::pair<std::string, std::string>> properties() const override;
};

}  // namespace platform::display
