/*
 * Computes the curves from polynomials, powers and sines, without state. An "out" curve is its
 * "in" curve turned by half a turn, and an "in-out" curve joins the two at t = 0.5, each at double
 * speed and half height.
 */
#include "platform/tween/Ease.hpp"

#include <cmath>
#include <numbers>

namespace platform::tween::ease {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float pow5(float t) { return t * t * t * t * t; }

// Elastic: a sine wave of the given period under an exponentially growing envelope, ending at t = 1.
float elasticInWith(float t, float period) {
  // The ends are answered directly because the envelope does not quite reach zero: with period 0.3
  // the formula gives about -0.0005 at t = 0.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // A quarter period puts the sine at -1 where u = 0, so the curve arrives at exactly 1.
  const float shift = period / 4.0f;
  const float u = t - 1.0f;
  return -(std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * kTwoPi / period));
}

float elasticOutWith(float t, float period) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const float shift = period / 4.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / period) + 1.0f;
}

}  // namespace

float linear(float t) { return t; }
float linearIn(float t) { return t; }
float linearOut(float t) { return t; }
float linearInOut(float t) { return t; }

float quadIn(float t) { return t * t; }
float quadOut(float t) { return t * (2.0f - t); }
// Both branches give 0.5 at the middle; t = 0.75 gives -1 + 2.5 * 0.75 = 0.875.
float quadInOut(float t) { return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t; }

float quintIn(float t) { return pow5(t); }
float quintOut(float t) { return pow5(t - 1.0f) + 1.0f; }
// The factor 16 makes the halves meet: 0.5 to the fifth is 1/32, and 16/32 = 0.5.
float quintInOut(float t) { return t < 0.5f ? 16.0f * pow5(t) : 1.0f + 16.0f * pow5(t - 1.0f); }

float strongIn(float t) { return quintIn(t); }
float strongOut(float t) { return quintOut(t); }
float strongInOut(float t) { return quintInOut(t); }

float backIn(float t) {
  const float s = kBackOvershoot;
  // Negative until t = s / (s + 1), about 0.63, which is the pull backwards: t = 0.25 gives about
  // -0.064.
  return t * t * ((s + 1.0f) * t - s);
}

float backOut(float t) {
  const float s = kBackOvershoot;
  const float u = t - 1.0f;
  return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

float backInOut(float t) {
  // Each half is drawn at half height, so the overshoot is widened first: about 20% halves to the
  // 10% of backIn.
  const float s = kBackOvershoot * 1.525f;
  const float u = 2.0f * t;
  if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
  const float v = u - 2.0f;
  return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
}

float elasticIn(float t) { return elasticInWith(t, 0.3f); }
float elasticOut(float t) { return elasticOutWith(t, 0.3f); }
float elasticInOut(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return t < 0.5f ? 0.5f * elasticInWith(2.0f * t, 0.45f) : 0.5f + 0.5f * elasticOutWith(2.0f * t - 1.0f, 0.45f);
}

// Four parabolas of equal curvature, each shifted to its own lowest point and lifted. As k = d *
// d, the first reaches 1 at t = 1/d; the second bottoms out at 0.75 and is back at 1 at 2/d, since
// k * (0.5/d)^2 = 0.25.
float bounceOut(float t) {
  constexpr float k = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return k * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}

float bounceIn(float t) { return 1.0f - bounceOut(1.0f - t); }
float bounceInOut(float t) { return t < 0.5f ? 0.5f * bounceIn(2.0f * t) : 0.5f + 0.5f * bounceOut(2.0f * t - 1.0f); }

}  // namespace platform::tween::ease
