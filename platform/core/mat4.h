// A 4x4 single-precision matrix for view and projection transforms, column-major (m[col * 4 +
// row]), acting on column vectors: p' = M * p. Projections follow the usual clip-space
// convention: camera space looks down -z, clip z runs from -1 (near) to 1 (far).
#pragma once

#include "platform/core/math.h"

namespace platform {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Mat4 Identity() { return {}; }
  static Mat4 Translation(Vec3 t);
  static Mat4 Rotation(Quat q);
  static Mat4 Scaling(Vec3 s);
  // Maps the box [left, right] x [bottom, top] x [-near, -far] onto the clip cube.
  static Mat4 Orthographic(float left, float right, float bottom, float top, float near, float far);
  // Vertical field of view in degrees; aspect = width / height.
  static Mat4 Perspective(float fovYDegrees, float aspect, float near, float far);

  float at(int row, int col) const { return m[col * 4 + row]; }
  float& at(int row, int col) { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& o) const;
  // Inline: the renderer applies these to every point it draws.
  Vec4 operator*(Vec4 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
  }
  // The point (w = 1) transformed, divided by the resulting w (a w of 1, as affine matrices
  // give, divides nothing).
  Vec3 MultiplyPoint(Vec3 p) const {
    const Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    if (r.w == 0 || r.w == 1) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
  }
  bool operator==(const Mat4& o) const;
};

}  // namespace platform
