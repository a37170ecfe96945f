// How world points land on the screen through one camera: its view and projection matrices and
// its viewport, taken once and applied to as many points as needed.
#pragma once

#include "platform/core/mat4.h"
#include "platform/core/math.h"

namespace platform {

struct ScreenProjection {
  Mat4 view, projection;
  float x = 0, y = 0, width = 0, height = 0;  // the viewport in pixels, from the screen's bottom-left

  // Pixels from the screen's bottom-left, y up; z is the distance in front of the camera along
  // its view (negative: behind). Inline: the renderer projects every point it draws.
  Vec3 operator()(Vec3 world) const {
    const Vec3 v = view.MultiplyPoint(world);
    const Vec4 clip = projection * Vec4{v.x, v.y, v.z, 1};
    float nx = clip.x, ny = clip.y;  // a w of 1 (orthographic) divides nothing
    if (clip.w == 0) {
      nx = ny = 0;
    } else if (clip.w != 1) {
      nx = clip.x / clip.w;
      ny = clip.y / clip.w;
    }
    return {x + (nx * 0.5f + 0.5f) * width, y + (ny * 0.5f + 0.5f) * height, -v.z};
  }
  // Four points at once (the corners of a shape), each through the very steps above.
  void ProjectFour(const Vec3* world, Vec3* screen) const;
};

}  // namespace platform
