/*
 * Hands the glow's settings to a ShadowPass, which supplies both the margin and the drawing. The
 * pass is built anew for each call, so changed fields count at the next use.
 */
#include "platform/display/GlowFilter.hpp"

#include "platform/display/ShadowPass.hpp"

namespace platform::display {

namespace {
ShadowPass passOf(const GlowFilter& f) {
  return {0, 0, f.color, f.alpha, f.blurX, f.blurY, f.strength, f.quality, f.inner, f.knockout, false};
}
}  // namespace

BitmapFilter::Margin GlowFilter::margin() const { return passOf(*this).margin(); }
void GlowFilter::apply(Pixels& pixels) const { passOf(*this).apply(pixels); }

std::vector<std::pair<std::string, std::string>> GlowFilter::properties() const {
  // Colours are written in decimal, 0xFF0000 as "16711680", and doubles with six decimals, 1 as
  // "1.000000".
  return {{"color", std::to_string(color)},       {"alpha", std::to_string(alpha)},
          {"blurX", std::to_string(blurX)},       {"blurY", std::to_string(blurY)},
          {"strength", std::to_string(strength)}, {"quality", std::to_string(quality)},
          {"inner", inner ? "true" : "false"},    {"knockout", knockout ? "true" : "false"}};
}

}  // namespace platform::display
