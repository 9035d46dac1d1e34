/*
 * Turns the shadow settings into a ShadowPass, built afresh for both the margin and the drawing so
 * the two agree on the same values, and lists the settings as text.
 */
#include "platform/display/DropShadowFilter.hpp"

#include <cmath>

#include "platform/display/ShadowPass.hpp"

namespace platform::display {

namespace {
// Angle and distance become an x and y offset: distance 4 at 90 degrees gives about (0, 4).
ShadowPass passOf(const DropShadowFilter& f) {
  const double r = f.angle * 3.14159265358979323846 / 180.0;
  return {f.distance * std::cos(r),
          f.distance * std::sin(r),
          f.color,
          f.alpha,
          f.blurX,
          f.blurY,
          f.strength,
          f.quality,
          f.inner,
          f.knockout,
          f.hideObject};
}
}  // namespace

BitmapFilter::Margin DropShadowFilter::margin() const { return passOf(*this).margin(); }
void DropShadowFilter::apply(Pixels& pixels) const { passOf(*this).apply(pixels); }

std::vector<std::pair<std::string, std::string>> DropShadowFilter::properties() const {
  // Trims the six decimals of to_string: 4.000000 becomes "4" and 0.500000 becomes "0.5". The
  // point stops the trimming, so 10 keeps its zero.
  const auto num = [](double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return {{"distance", num(distance)},
          {"angle", num(angle)},
          {"color", std::to_string(color)},
          {"alpha", num(alpha)},
          {"blurX", num(blurX)},
          {"blurY", num(blurY)},
          {"strength", num(strength)},
          {"quality", std::to_string(quality)},
          {"inner", inner ? "true" : "false"},
          {"knockout", knockout ? "true" : "false"},
          {"hideObject", hideObject ? "true" : "false"}};
}

}  // namespace platform::display
