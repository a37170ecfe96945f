/*
 * Projects an object's world position through the camera, turns it into a window pixel, sends it
 * as a mouse event and steps one frame, so each event gets its own frame.
 */
#include "tests/support/board_finger.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"

namespace testsupport {

using platform::WindowEvent;

platform::Vec2 BoardFinger::WindowPixel(platform::Vec3 world) const {
  platform::Vec3 s = cam_->WorldToScreenPoint(world);
  // Flips y: with a height of 1920, a screen y of 1900 becomes pixel row 20.
  return {s.x, static_cast<float>(platform::Screen::height()) - s.y};
}

void BoardFinger::Mouse(WindowEvent::Kind kind, platform::Vec2 pixel) {
  platform::ApplyWindowEvent({kind, pixel});
  platform::Engine::Get().StepFrames(1, 1.0 / 60.0);
}

void BoardFinger::Press(const platform::Object* o) const {
  Mouse(WindowEvent::Kind::MouseDown, WindowPixel(o->transform().position()));
}
void BoardFinger::MoveTo(const platform::Object* o) const {
  Mouse(WindowEvent::Kind::MouseMove, WindowPixel(o->transform().position()));
}
void BoardFinger::Release(const platform::Object* o) const {
  Mouse(WindowEvent::Kind::MouseUp, WindowPixel(o->transform().position()));
}

// The path must hold at least one object. Three objects with release take four frames: press, two
// moves, release.
void BoardFinger::Drag(const std::vector<platform::Object*>& path, bool release) const {
  Press(path.front());
  for (std::size_t i = 1; i < path.size(); ++i) MoveTo(path[i]);
  if (release) Release(path.back());
}

}  // namespace testsupport
