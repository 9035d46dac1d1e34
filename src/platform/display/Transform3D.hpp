#pragma once

#include "platform/display/Matrix.hpp"
#include "platform/display/Point.hpp"

namespace platform::display {

/** A point in the stage's 3D space: x right, y down, z away from the viewer. */
struct Point3D {
  double x = 0;
  double y = 0;
  double z = 0;
};

/**
 * An affine transform of 3D space, as the rows of a 3 x 4 matrix. A display object's local transform
 * is translate(x, y, z) * rotate-z(rotation) * rotate-y(rotationY) * scale(scaleX, scaleY); the
 * concatenation from an object up to the stage gives points in stage space before the perspective
 * projection (`Projection`).
 */
struct Transform3D {
  double m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

  static Transform3D fromProperties(double x, double y, double z, double scaleX, double scaleY, double rotationDeg,
                                    double rotationYDeg);
  static Transform3D fromMatrix(const Matrix& mat);

  /** parent * this: the transform that applies this one, then `parent`. */
  Transform3D within(const Transform3D& parent) const;
  Point3D apply(double x, double y) const {
    return {m[0] * x + m[1] * y + m[3], m[4] * x + m[5] * y + m[7], m[8] * x + m[9] * y + m[11]};
  }
  /** True when the transform keeps z = 0 for every point of the plane (no depth, no turn about y). */
  bool isFlat() const { return m[8] == 0 && m[9] == 0 && m[11] == 0; }
  /** The 2D part (valid when flat). */
  Matrix toMatrix() const { return {m[0], m[4], m[1], m[5], m[3], m[7]}; }
};

/**
 * The perspective projection of the stage: a point at depth z is drawn scaled by
 * focalLength / (focalLength + z) towards the projection centre.
 */
struct Projection {
  double centerX = 0;
  double centerY = 0;
  double focalLength = 0;  ///< 0 disables perspective (orthographic)

  /** A projection centred on a w x h area with the usual 55 degree field of view. */
  static Projection forArea(double width, double height);

  Point project(const Point3D& p) const;
  /**
   * The local point of the plane of `t` that projects onto the stage point `s`, or false when the plane
   * is seen edge-on.
   */
  bool unproject(const Transform3D& t, Point s, Point& local) const;
};

}  // namespace platform::display
