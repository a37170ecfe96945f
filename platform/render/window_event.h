// What the desktop window reports, in the engine's terms, and how each report reaches the
// engine (quit, pause on minimise, focus, size, the mouse as finger 0).
#pragma once

#include "platform/core/math.h"

namespace platform {

struct WindowEvent {
  enum class Kind {
    CloseRequested,  // the window's close button
    Minimized,
    Restored,
    FocusGained,
    FocusLost,
    Resized,         // `position` holds the new drawable size in pixels
    MouseDown,       // left button; `position` in window pixels, origin top-left
    MouseUp,
    MouseMove,
  };
  Kind kind = Kind::CloseRequested;
  Vec2 position;
};

// Applies one report: closing asks the engine to quit, minimising pauses and restoring
// resumes, focus goes to the engine, sizes to the render step, the left button to the input.
void ApplyWindowEvent(const WindowEvent& event);

}  // namespace platform
