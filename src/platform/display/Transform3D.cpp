#include "platform/display/Transform3D.hpp"

#include <algorithm>
#include <cmath>

namespace platform::display {

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// sin/cos that are exact at the angles used most (0, 90, 180, 270), so flat objects stay flat.
void sinCos(double deg, double& s, double& c) {
  const double r = std::fmod(deg, 360.0);
  if (r == 0) {
    s = 0;
    c = 1;
    return;
  }
  if (r == 90 || r == -270) {
    s = 1;
    c = 0;
    return;
  }
  if (r == 180 || r == -180) {
    s = 0;
    c = -1;
    return;
  }
  if (r == 270 || r == -90) {
    s = -1;
    c = 0;
    return;
  }
  s = std::sin(deg * kDegToRad);
  c = std::cos(deg * kDegToRad);
}
}  // namespace

Transform3D Transform3D::fromProperties(double x, double y, double z, double sx, double sy, double rotationDeg,
                                        double rotationYDeg) {
  double sz, cz, sYaw, cYaw;
  sinCos(rotationDeg, sz, cz);
  sinCos(rotationYDeg, sYaw, cYaw);
  // Columns of Rz * Ry * S: the images of the x, y and z axes.
  const double xx = cz * cYaw * sx, xy = sz * cYaw * sx, xz = -sYaw * sx;
  const double yx = -sz * sy, yy = cz * sy, yz = 0;
  const double zx = cz * sYaw, zy = sz * sYaw, zz = cYaw;
  Transform3D t;
  t.m[0] = xx;
  t.m[1] = yx;
  t.m[2] = zx;
  t.m[3] = x;
  t.m[4] = xy;
  t.m[5] = yy;
  t.m[6] = zy;
  t.m[7] = y;
  t.m[8] = xz;
  t.m[9] = yz;
  t.m[10] = zz;
  t.m[11] = z;
  return t;
}

Transform3D Transform3D::fromMatrix(const Matrix& mat) {
  Transform3D t;
  t.m[0] = mat.a;
  t.m[1] = mat.c;
  t.m[3] = mat.tx;
  t.m[4] = mat.b;
  t.m[5] = mat.d;
  t.m[7] = mat.ty;
  return t;
}

Transform3D Transform3D::within(const Transform3D& p) const {
  Transform3D r;
  for (int row = 0; row < 3; ++row) {
    const double* a = &p.m[row * 4];
    for (int col = 0; col < 4; ++col) {
      double v = a[0] * m[col] + a[1] * m[4 + col] + a[2] * m[8 + col];
      if (col == 3) v += a[3];
      r.m[row * 4 + col] = v;
    }
  }
  return r;
}

Projection Projection::forArea(double width, double height) {
  const double halfFov = 27.5 * kDegToRad;
  return {width / 2, height / 2, (width / 2) / std::tan(halfFov)};
}

Point Projection::project(const Point3D& p) const {
  if (focalLength <= 0 || p.z == 0) return {p.x, p.y};
  // Points at or behind the viewer are pinned just in front of it.
  const double depth = std::max(focalLength + p.z, focalLength * 0.01);
  const double k = focalLength / depth;
  return {centerX + (p.x - centerX) * k, centerY + (p.y - centerY) * k};
}

bool Projection::unproject(const Transform3D& t, Point s, Point& local) const {
  const double* m = t.m;
  if (t.isFlat() || focalLength <= 0) {
    const Matrix inv = t.toMatrix().inverted();
    if (t.toMatrix().determinant() == 0) return false;
    local = inv.apply(s);
    return true;
  }
  // The plane point (u, v) maps to O + u*A + v*B; solve dx*(f + z) = f*(x - cx) for u and v (and y alike).
  const double f = focalLength, dx = s.x - centerX, dy = s.y - centerY;
  const double a11 = dx * m[8] - f * m[0], a12 = dx * m[9] - f * m[1];
  const double b1 = f * (m[3] - centerX) - dx * (f + m[11]);
  const double a21 = dy * m[8] - f * m[4], a22 = dy * m[9] - f * m[5];
  const double b2 = f * (m[7] - centerY) - dy * (f + m[11]);
  const double det = a11 * a22 - a12 * a21;
  if (std::abs(det) < 1e-12) return false;
  local = {(b1 * a22 - a12 * b2) / det, (a11 * b2 - b1 * a21) / det};
  return true;
}

}  // namespace platform::display
