// Drives the circle board as a finger would: the mouse through the window's events (finger 0),
// one frame stepped after each event, at the screen points of board objects.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/render/window_event.h"

namespace platform {
class Camera;
class Object;
}  // namespace platform

namespace testsupport {

class BoardFinger {
 public:
  explicit BoardFinger(const platform::Camera* cam) : cam_(cam) {}

  // The window pixel over a world point (window pixels run down from the top).
  platform::Vec2 WindowPixel(platform::Vec3 world) const;
  // One mouse event at a window pixel, then one frame.
  static void Mouse(platform::WindowEvent::Kind kind, platform::Vec2 pixel);
  void Press(const platform::Object* o) const;
  void MoveTo(const platform::Object* o) const;
  void Release(const platform::Object* o) const;
  // Presses on the first object, slides over the rest and lifts the finger on the last.
  void Drag(const std::vector<platform::Object*>& path, bool release = true) const;

 private:
  const platform::Camera* cam_;
};

}  // namespace testsupport
