// A layer above the game that takes the pointer and the app's focus while it is up (the ad
// network's full-screen screens). The window's pointer events go to the layer instead of the
// game's input and UI, and the engine's focus reads as lost until the layer ends; the window's
// own focus is remembered and given back as it stands then.
//
//   InputCapture::Begin([](InputCapture::Pointer kind, Vec2 window) { ... });
//   ...
//   InputCapture::End();
#pragma once

#include <functional>

#include "platform/core/math.h"

namespace platform {

class InputCapture {
 public:
  enum class Pointer { Down, Up, Move };
  // Window pixels, origin top-left, y down.
  using Handler = std::function<void(Pointer kind, Vec2 window)>;

  // Takes the pointer and the focus; a second Begin replaces the handler.
  static void Begin(Handler handler);
  // Gives both back; nothing when no layer is up.
  static void End();
  static bool Active();

  // --- for the window backend
  // True when a layer took the event (the game must not see it).
  static bool Route(Pointer kind, Vec2 window);
  // The window gained or lost focus; the engine follows unless a layer holds the focus.
  static void WindowFocusChanged(bool focused);

  // No layer, window focused (a reset point for tests).
  static void Reset();
};

}  // namespace platform
