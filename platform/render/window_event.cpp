/*
 * Hands each window report to the part of the engine that deals with it. Mouse reports are offered
 * to the input capture first, in raw window pixels; if it does not take them, they go to the input
 * feed and then to the UI as pointer 0, in screen points.
 */
#include "platform/render/window_event.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_capture.h"
#include "platform/input/screen.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_input.h"

namespace platform {

namespace {

// Window pixels run down from the top; screen points run up from the bottom.
Vec2 ToScreen(Vec2 window) { return {window.x, static_cast<float>(Screen::height()) - window.y}; }

}  // namespace

void ApplyWindowEvent(const WindowEvent& event) {
  Engine& engine = Engine::Get();
  switch (event.kind) {
    case WindowEvent::Kind::CloseRequested: engine.RequestQuit(); break;
    case WindowEvent::Kind::Minimized:
      // Pausing and resuming act only on a change, so a repeated report does not set the same
      // state again.
      if (!engine.paused()) engine.SetPaused(true);
      break;
    case WindowEvent::Kind::Restored:
      if (engine.paused()) engine.SetPaused(false);
      break;
    case WindowEvent::Kind::FocusGained: InputCapture::WindowFocusChanged(true); break;
    // Order matters here: the UI pointer is let go at its last known position, then the mouse is
    // cancelled, and the capture hears of the lost focus last.
    case WindowEvent::Kind::FocusLost:
      // A drag held while the window loses focus never sees its release.
      if (UiInput::IsPointerDown(0)) UiInput::PointerUp(UiInput::PointerPosition(0), 0);
      InputFeed::MouseCancelled();
      InputCapture::WindowFocusChanged(false);
      break;
    case WindowEvent::Kind::Resized: RenderSystem::SetScreenSize(event.position); break;
    case WindowEvent::Kind::MouseDown:
      // While something captures the pointer, neither the game nor its UI sees the press.
      if (InputCapture::Route(InputCapture::Pointer::Down, event.position)) break;
      // On a screen 960 high, a press 100 pixels below the top arrives as y = 860.
      InputFeed::MouseButton(true, ToScreen(event.position));
      UiInput::PointerDown(ToScreen(event.position), 0);
      break;
    case WindowEvent::Kind::MouseUp:
      if (InputCapture::Route(InputCapture::Pointer::Up, event.position)) break;
      InputFeed::MouseButton(false, ToScreen(event.position));
      UiInput::PointerUp(ToScreen(event.position), 0);
      break;
    case WindowEvent::Kind::MouseMove:
      if (InputCapture::Route(InputCapture::Pointer::Move, event.position)) break;
      InputFeed::MouseMoved(ToScreen(event.position));
      UiInput::PointerMove(ToScreen(event.position), 0);
      break;
  }
}

}  // namespace platform
