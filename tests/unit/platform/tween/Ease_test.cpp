/*
 * Holds the easing curves to two kinds of check: the ends shared by the whole family, and single
 * points that tell one curve from another. Both tests walk a table of name and function pairs and
 * print the name on failure, since the loop alone would not say which curve broke.
 */
#include "platform/tween/Ease.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::tween;

namespace {

struct Curve {
  const char* name;
  Easing fn;
};

// A curve missing from this list is not covered by the end point test, so a new one has to be
// added here by hand.
const std::vector<Curve> kCurves = {
    {"linear", ease::linear},
    {"linearIn", ease::linearIn},
    {"linearOut", ease::linearOut},
    {"linearInOut", ease::linearInOut},
    {"quadIn", ease::quadIn},
    {"quadOut", ease::quadOut},
    {"quadInOut", ease::quadInOut},
    {"quintIn", ease::quintIn},
    {"quintOut", ease::quintOut},
    {"quintInOut", ease::quintInOut},
    {"strongIn", ease::strongIn},
    {"strongOut", ease::strongOut},
    {"strongInOut", ease::strongInOut},
    {"backIn", ease::backIn},
    {"backOut", ease::backOut},
    {"backInOut", ease::backInOut},
    {"elasticIn", ease::elasticIn},
    {"elasticOut", ease::elasticOut},
    {"elasticInOut", ease::elasticInOut},
    {"bounceIn", ease::bounceIn},
    {"bounceOut", ease::bounceOut},
    {"bounceInOut", ease::bounceInOut},
};

// One sample: the curve `fn` at progress `t` should give `expected`.
struct Point {
  const char* name;
  Easing fn;
  float t;
  float expected;
};

}  // namespace

// A curve that missed 0 or 1 would make a tween jump at its start or stop short of its target.
// Between the ends no range is checked, as the back and elastic curves leave it on purpose:
// backOut is about 1.088 halfway.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const auto& curve : kCurves) {
    EXPECT_NEAR(curve.fn(0.0f), 0.0f, 1e-6f) << curve.name;
    EXPECT_NEAR(curve.fn(1.0f), 1.0f, 1e-6f) << curve.name;
  }
}

// For example quadOut at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and bounceInOut at 0.25 is half of
// bounceIn at 0.5, 0.234375 / 2 = 0.1171875.
TEST(Ease, CurvesMatchTheirKnownValues) {
  // Values of the standard curves, worked out by hand from their equations.
  const std::vector<Point> points = {
      {"linear", ease::linear, 0.3f, 0.3f},
      {"quadIn", ease::quadIn, 0.5f, 0.25f},
      {"quadOut", ease::quadOut, 0.5f, 0.75f},
      {"quadOut", ease::quadOut, 0.25f, 0.4375f},
      {"quadInOut", ease::quadInOut, 0.25f, 0.125f},
      {"quadInOut", ease::quadInOut, 0.75f, 0.875f},
      {"quintIn", ease::quintIn, 0.5f, 0.03125f},
      {"quintOut", ease::quintOut, 0.5f, 0.96875f},
      {"quintInOut", ease::quintInOut, 0.25f, 0.015625f},
      {"quintInOut", ease::quintInOut, 0.5f, 0.5f},
      {"quintInOut", ease::quintInOut, 0.75f, 0.984375f},
      {"strongInOut", ease::strongInOut, 0.75f, 0.984375f},
      {"backIn", ease::backIn, 0.5f, -0.0876975f},
      {"backOut", ease::backOut, 0.5f, 1.0876975f},
      {"backInOut", ease::backInOut, 0.25f, -0.0996818f},
      {"backInOut", ease::backInOut, 0.75f, 1.0996818f},
      {"elasticIn", ease::elasticIn, 0.5f, -0.015625f},
      {"elasticOut", ease::elasticOut, 0.5f, 1.015625f},
      {"elasticInOut", ease::elasticInOut, 0.25f, 0.0119694f},
      {"elasticInOut", ease::elasticInOut, 0.75f, 0.9880306f},
      {"bounceOut", ease::bounceOut, 0.25f, 0.47265625f},
      {"bounceOut", ease::bounceOut, 0.5f, 0.765625f},
      {"bounceOut", ease::bounceOut, 0.9f, 0.988125f},
      {"bounceIn", ease::bounceIn, 0.5f, 0.234375f},
      {"bounceInOut", ease::bounceInOut, 0.25f, 0.1171875f},
      {"bounceInOut", ease::bounceInOut, 0.75f, 0.8828125f},
  };
  // The tolerance leaves room for float rounding and for the expected values that are cut to seven
  // decimals.
  for (const auto& p : points) EXPECT_NEAR(p.fn(p.t), p.expected, 1e-5f) << p.name << "(" << p.t << ")";
}
