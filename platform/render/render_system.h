// The render step of every frame: the world as each enabled camera sees it, in camera depth
// order (each clears its viewport with its background colour unless that colour is fully
// transparent, and draws only the layers it shows), then the UI canvas, then the GUI, collected into one draw list back to front and
// handed to the backend. Without a backend (headless) the list is only recorded, for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/render_view.h"

namespace platform {

class Camera;

// Draws a finished frame: the desktop window, or nothing at all.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void DrawFrame(const DrawList& list) = 0;
};

class RenderSystem {
 public:
  // Hooks the render step into the engine (while it is hooked in, later calls do nothing).
  static void Install();
  // Unhooks it again, for benchmarks that time the frame without a draw list.
  static void Uninstall();
  // The backend that draws each frame (not owned; nullptr: record only).
  static void SetBackend(RenderBackend* backend);

  // The window's drawable size in pixels, handed to Screen (sizes below 1, as a minimised
  // window reports, are ignored).
  static void SetScreenSize(Vec2 pixels);

  // The view of one camera: its layers, depth, viewport and background.
  static RenderView ViewOf(const Camera& camera);
  // Adds items for a later pass (the UI canvas, the immediate-mode GUI); returns an id.
  using PassSource = std::function<void(DrawList&)>;
  static int AddPass(DrawPass pass, PassSource source);
  static void RemovePass(int id);

  // Builds the draw list of the current state now (the render step calls it every frame).
  static void BuildFrame(DrawList& out);
  // The list of the latest rendered frame.
  static const DrawList& lastFrame();
  static std::int32_t framesRendered();

  // Back to no backend and an empty record; passes stay.
  static void Reset();
};

}  // namespace platform
