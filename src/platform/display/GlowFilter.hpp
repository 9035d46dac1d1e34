/*
 * Declares a filter whose settings are plain public fields, read whenever its margin is asked for
 * or it is applied.
 */
#pragma once

#include <cstdint>

#include "platform/display/BitmapFilter.hpp"

namespace platform::display {

/** A glow around (or, inner, inside) the picture's shape: a drop shadow without offset. */
class GlowFilter : public BitmapFilter {
 public:
  GlowFilter() = default;
  // The defaults for strength, quality, inner and knockout repeat the field initialisers below;
  // change both together, or a default-constructed glow will differ from one built with the short
  // argument list.
  GlowFilter(std::uint32_t color, double alpha, double blurX, double blurY, double strength = 2, int quality = 1,
             bool inner = false, bool knockout = false)
      : color(color),
        alpha(alpha),
        blurX(blurX),
        blurY(blurY),
        strength(strength),
        quality(quality),
        inner(inner),
        knockout(knockout) {}

  std::uint32_t color = 0xFF0000;
  double alpha = 1;
  double blurX = 6;
  double blurY = 6;
  double strength = 2;
  int quality = 1;
  bool inner = false;
  bool knockout = false;

  Margin margin() const override;
  void apply(Pixels& pixels) const override;
  // Copies the whole object, so later edits to the clone leave this one alone.
  std::shared_ptr<BitmapFilter> clone() const override { return std::make_shared<GlowFilter>(*this); }
  std::string typeName() const override { return "GlowFilter"; }
  std::vector<std::pair<std::string, std::string>> properties() const override;
};

}  // namespace platform::display
