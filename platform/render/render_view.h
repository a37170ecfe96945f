// One camera's view as the world pass needs it: which layers it shows, when it draws, and how a
// world point lands on the window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/math.h"
#include "platform/render/screen_projection.h"

namespace platform {

struct RenderView {
  std::string name;                 // the camera's object name
  float depth = 0;                  // views draw in increasing depth; ties keep camera order
  std::uint32_t cullingMask = ~0u;  // bit n set: layer n is shown
  bool clears = true;               // fills its viewport with `background` before drawing
  Color background = Color::Black();
  Vec2 viewportMin, viewportMax;    // the part of the window drawn into (pixels, top-left origin)
  Vec3 right{1, 0, 0};              // the camera's world axes, for sizes on screen
  Vec3 up{0, 1, 0};
  ScreenProjection projection;      // the camera's, taken once for the frame
  float screenHeight = 0;           // pixels
  // Stays the same from frame to frame while everything a renderer reads from the view does
  // (projection, screen height, axes), so that renderers may reuse what they worked out; 0: none.
  std::uint64_t stamp = 0;

  // A world point in window pixels (origin top-left, y down); z is the distance in front of the
  // camera (not positive: behind it).
  Vec3 worldToScreen(Vec3 world) const {
    const Vec3 p = projection(world);
    return {p.x, screenHeight - p.y, p.z};
  }
  // The same for four points at once.
  void WorldToScreenFour(const Vec3* world, Vec3* screen) const {
    projection.ProjectFour(world, screen);
    for (int i = 0; i < 4; ++i) screen[i].y = screenHeight - screen[i].y;
  }

  // Whether a rectangle (window pixels, by its centre and size) reaches into the viewport. The
  // draw list keeps only the items that do; renderers ask it first, to make no item for nothing.
  bool Overlaps(Vec2 center, Vec2 size) const { return Reaches(center - size * 0.5f, center + size * 0.5f); }
  // The same for a rectangle by its corners.
  bool Reaches(Vec2 lo, Vec2 hi) const {
    return lo.x <= viewportMax.x && hi.x >= viewportMin.x && lo.y <= viewportMax.y && hi.y >= viewportMin.y;
  }

  bool Shows(std::int32_t layer) const {
    return layer >= 0 && layer < 32 && (cullingMask >> static_cast<std::uint32_t>(layer)) & 1u;
  }
};

}  // namespace platform
