#include "platform/render/screen_projection.h"

#include "platform/core/four_points.h"

namespace platform {

namespace {

Lanes Select(LaneMask pick, Lanes yes, Lanes no) { return pick ? yes : no; }
bool All(LaneMask m) { return (m[0] & m[1] & m[2] & m[3]) != 0; }

// m * (p, 1), row by row as Mat4 * Vec4 sums them.
Lanes Row(const Mat4& m, int row, const FourPoints& p) {
  return m.at(row, 0) * p.x + m.at(row, 1) * p.y + m.at(row, 2) * p.z + m.at(row, 3) * 1.0f;
}

}  // namespace

void ScreenProjection::ProjectFour(const Vec3* world, Vec3* screen) const {
  const FourPoints p = LoadFour(world);

  // view.MultiplyPoint: divided by w unless it is 0 or 1.
  const Lanes rx = Row(view, 0, p), ry = Row(view, 1, p), rz = Row(view, 2, p), rw = Row(view, 3, p);
  // No dividing where no lane needs it.
  const LaneMask keep = (rw == 0.0f) | (rw == 1.0f);
  const FourPoints v = All(keep) ? FourPoints{rx, ry, rz}
                                 : FourPoints{Select(keep, rx, rx / rw), Select(keep, ry, ry / rw), Select(keep, rz, rz / rw)};

  // The projection, then the viewport: no division where w is 1, nothing where it is 0.
  const Lanes cx = Row(projection, 0, v), cy = Row(projection, 1, v), cw = Row(projection, 3, v);
  const Lanes zero{};
  const LaneMask whole = cw == 1.0f;
  Lanes nx = cx, ny = cy;
  if (!All(whole)) {
    nx = Select(whole, cx, cx / cw);
    ny = Select(whole, cy, cy / cw);
    nx = Select(cw == 0.0f, zero, nx);
    ny = Select(cw == 0.0f, zero, ny);
  }
  const Lanes sx = x + (nx * 0.5f + 0.5f) * width;
  const Lanes sy = y + (ny * 0.5f + 0.5f) * height;
  const Lanes sz = -v.z;

  StoreFour({sx, sy, sz}, screen);
}

}  // namespace platform
