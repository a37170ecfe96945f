// Pointer input for the UI, independent of the window backend: the backend (or a test) reports
// pointer presses, moves, releases and wheel steps in screen pixels (origin bottom-left, y up).
// A click is a press and a release on the same clickable (button, dropdown); a press that moves
// more than the drag threshold inside a scroll view drags it instead. The same events feed the
// immediate-mode GUI.
#pragma once

#include "platform/core/math.h"

namespace platform {

class Component;
class Graphic;

class UiInput {
 public:
  // --- what the window backend calls (pointer 0 is the mouse or the first finger)
  static void PointerDown(Vec2 screen, int pointerId = 0);
  static void PointerMove(Vec2 screen, int pointerId = 0);
  static void PointerUp(Vec2 screen, int pointerId = 0);
  static void Wheel(Vec2 screen, float steps);

  // --- queries
  // The topmost active, enabled raycast-target graphic under a screen point (masks applied).
  static Graphic* RaycastTop(Vec2 screen);
  static bool IsOverUi(Vec2 screen) { return RaycastTop(screen) != nullptr; }
  // The clickable (button, dropdown) that a press at a screen point reaches, or nullptr.
  static Component* ClickableAt(Vec2 screen);
  // Whether the pointer's last known position is over the UI.
  static bool IsPointerOverUi(int pointerId = 0);
  static bool IsPointerDown(int pointerId = 0);
  static Vec2 PointerPosition(int pointerId = 0);

  static constexpr float kDragThreshold = 10;  // pixels

  // Forgets every pointer (a reset point for tests).
  static void Reset();
};

}  // namespace platform
