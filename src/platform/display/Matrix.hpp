#pragma once

#include <cmath>

#include "platform/display/Point.hpp"

namespace platform::display {

/**
 * A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty. Used where a caller places content
 * explicitly (drawing into a bitmap, bitmap fills).
 */
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix rotationDegrees(double deg) {
    const double r = deg * 3.14159265358979323846 / 180.0;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
  }

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /** This transform followed by `then`. */
  Matrix concat(const Matrix& then) const {
    return {then.a * a + then.c * b,
            then.b * a + then.d * b,
            then.a * c + then.c * d,
            then.b * c + then.d * d,
            then.a * tx + then.c * ty + then.tx,
            then.b * tx + then.d * ty + then.ty};
  }
  double determinant() const { return a * d - b * c; }
  /** The inverse; the identity for a singular matrix. */
  Matrix inverted() const {
    const double det = determinant();
    if (det == 0) return {};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }

  friend bool operator==(const Matrix&, const Matrix&) = default;
};

}  // namespace platform::display
