// Touch and mouse input, read once a frame in the engine's Input phase and the same for the
// whole frame.
//
// Reading (game code): the touches on the screen in finger id order, whether the primary mouse
// button went down this frame, the mouse position, and whether the app has focus.
//
// Feeding (the window backend, and tests): raw events in screen pixels from the bottom-left,
// y up (a backend whose y runs down passes Screen::height() - y). The mouse acts as finger 0:
// a held primary button is one touch. Phases are derived frame by frame and none is lost: a
// finger that goes down and up between two frames shows Began in one frame and Ended in the next.
// Feed from the main thread, between frames.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/touch.h"

namespace platform {

class Input {
 public:
  // --- touches of the current frame, ordered by finger id
  static std::int32_t touchCount();
  static const std::vector<Touch>& touches();
  // Out of range: a touch with finger id -1.
  static Touch touch(std::int32_t index);

  // --- mouse
  // The primary button went down this frame.
  static bool mouseButtonPressedThisFrame();
  // The pointer's latest position, in screen pixels from the bottom-left.
  static Vec2 mousePosition();

  // The app has focus (Engine::hasFocus).
  static bool hasFocus();

  // Forgets every finger, event and the mouse (a reset point for tests).
  static void Reset();
};

class InputFeed {
 public:
  // --- mouse (the desktop backend): the primary button and motion
  static void MouseButton(bool down, Vec2 position);
  static void MouseMoved(Vec2 position);
  // The window lost the pointer while the button was held: finger 0 is cancelled.
  static void MouseCancelled();

  // --- fingers (ids 0 and up; others are refused with a log line)
  static void FingerDown(std::int32_t fingerId, Vec2 position);
  static void FingerMoved(std::int32_t fingerId, Vec2 position);
  static void FingerUp(std::int32_t fingerId, Vec2 position);
  static void FingerCancelled(std::int32_t fingerId);
};

}  // namespace platform
