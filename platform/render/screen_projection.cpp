#include "platform/render/screen_projection.h"

#include <cstring>

namespace platform {

namespace {

// Four floats side by side, one point per lane: every operation acts on each lane as the
// scalar one does.
using Lanes = float __attribute__((vector_size(16)));
using Mask = int __attribute__((vector_size(16)));

Lanes Select(Mask pick, Lanes yes, Lanes no) { return pick ? yes : no; }

struct Four {
  Lanes x, y, z;
};

// m * (p, 1), row by row as Mat4 * Vec4 sums them.
Lanes Row(const Mat4& m, int row, const Four& p) {
  return m.at(row, 0) * p.x + m.at(row, 1) * p.y + m.at(row, 2) * p.z + m.at(row, 3) * 1.0f;
}

}  // namespace

void ScreenProjection::ProjectFour(const Vec3* world, Vec3* screen) const {
  alignas(16) float wx[4], wy[4], wz[4];
  for (int i = 0; i < 4; ++i) {
    wx[i] = world[i].x;
    wy[i] = world[i].y;
    wz[i] = world[i].z;
  }
  Four p;
  std::memcpy(&p.x, wx, sizeof wx);
  std::memcpy(&p.y, wy, sizeof wy);
  std::memcpy(&p.z, wz, sizeof wz);

  // view.MultiplyPoint: divided by w unless it is 0 or 1.
  const Lanes rx = Row(view, 0, p), ry = Row(view, 1, p), rz = Row(view, 2, p), rw = Row(view, 3, p);
  const Mask keep = (rw == 0.0f) | (rw == 1.0f);
  const Four v{Select(keep, rx, rx / rw), Select(keep, ry, ry / rw), Select(keep, rz, rz / rw)};

  // The projection, then the viewport: no division where w is 1, nothing where it is 0.
  const Lanes cx = Row(projection, 0, v), cy = Row(projection, 1, v), cw = Row(projection, 3, v);
  const Lanes zero{};
  Lanes nx = Select(cw == 1.0f, cx, cx / cw), ny = Select(cw == 1.0f, cy, cy / cw);
  nx = Select(cw == 0.0f, zero, nx);
  ny = Select(cw == 0.0f, zero, ny);
  const Lanes sx = x + (nx * 0.5f + 0.5f) * width;
  const Lanes sy = y + (ny * 0.5f + 0.5f) * height;
  const Lanes sz = -v.z;

  alignas(16) float ox[4], oy[4], oz[4];
  std::memcpy(ox, &sx, sizeof ox);
  std::memcpy(oy, &sy, sizeof oy);
  std::memcpy(oz, &sz, sizeof oz);
  for (int i = 0; i < 4; ++i) screen[i] = {ox[i], oy[i], oz[i]};
}

}  // namespace platform
