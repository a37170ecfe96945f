// The desktop window: a resizable portrait window with SDL's 2D renderer, its event pump, vertical
// sync and PNG screenshots. It is the render backend while the game plays on the desktop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_system.h"
#include "platform/render/window_event.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

class SdlPainter;

struct WindowOptions {
  std::string title = "Link Battle";  // window title (UTF-8)
  int width = 540;                     // wanted size in pixels, 9:16; shrunk to fit the display
  int height = 960;
  bool vsync = true;                   // tie presents to the display refresh
};

class SdlWindow : public RenderBackend {
 public:
  // Starts SDL video and opens the window; nullptr with `error` set when there is no display.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Every pending event, translated; `waitMs` > 0 waits that long for the first one.
  std::vector<WindowEvent> PollEvents(int waitMs = 0);
  // Follows the game's setting (0: off); does nothing when it is already so.
  void SetVSync(bool on);
  // The drawable size in pixels.
  Vec2 drawableSize() const;

  // Draws and presents a frame; writes the pending screenshot first, if any.
  void DrawFrame(const DrawList& list) override;
  // The next drawn frame is also written to `file` as PNG.
  void RequestScreenshot(std::string file) { screenshotFile_ = std::move(file); }
  // False when the latest screenshot could not be written (logged).
  bool screenshotOk() const { return screenshotOk_; }
  bool screenshotTaken() const { return screenshotTaken_; }

 private:
  SdlWindow() = default;
  bool SaveScreenshot(const std::string& file);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlPainter> painter_;
  bool vsync_ = false;
  std::string screenshotFile_;
  bool screenshotOk_ = true;
  bool screenshotTaken_ = false;
  bool imageStarted_ = false;
};

}  // namespace platform
