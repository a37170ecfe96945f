#include "platform/render/window_event.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace platform {

void ApplyWindowEvent(const WindowEvent& event) {
  Engine& engine = Engine::Get();
  switch (event.kind) {
    case WindowEvent::Kind::CloseRequested: engine.RequestQuit(); break;
    case WindowEvent::Kind::Minimized:
      if (!engine.paused()) engine.SetPaused(true);
      break;
    case WindowEvent::Kind::Restored:
      if (engine.paused()) engine.SetPaused(false);
      break;
    case WindowEvent::Kind::FocusGained:
      if (!engine.hasFocus()) engine.SetFocus(true);
      break;
    case WindowEvent::Kind::FocusLost:
      if (engine.hasFocus()) engine.SetFocus(false);
      break;
    case WindowEvent::Kind::Resized: RenderSystem::SetScreenSize(event.position); break;
    case WindowEvent::Kind::MouseDown:
    case WindowEvent::Kind::MouseUp:
    case WindowEvent::Kind::MouseMove: break;
  }
}

}  // namespace platform
