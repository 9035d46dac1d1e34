#pragma once

namespace platform::tween {

/** An easing curve: maps the elapsed fraction of a tween (0 to 1) to the fraction of the way covered. */
using Easing = float (*)(float t);

}  // namespace platform::tween

/**
 * The standard easing curves, as pure functions of the elapsed fraction t in [0, 1]. Every curve
 * gives 0 at t = 0 and 1 at t = 1; back and elastic overshoot in between.
 */
namespace platform::tween::ease {

/** The overshoot of the back curves. */
inline constexpr float kBackOvershoot = 1.70158f;

float linear(float t);
float linearIn(float t);
float linearOut(float t);
float linearInOut(float t);

float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);

float quintIn(float t);
float quintOut(float t);
float quintInOut(float t);

/** The "strong" curves are the quintic ones under another name. */
float strongIn(float t);
float strongOut(float t);
float strongInOut(float t);

float backIn(float t);
float backOut(float t);
float backInOut(float t);

/** Amplitude 1, period 0.3 (0.45 for in-out). */
float elasticIn(float t);
float elasticOut(float t);
float elasticInOut(float t);

float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

/** What a tween uses when no easing is named: quadratic ease-out. */
inline constexpr Easing kDefault = &quadOut;

}  // namespace platform::tween::ease
